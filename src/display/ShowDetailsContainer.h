#pragma once

#include "model/TextTable.h"
#include "model/shows/Show.h"

#include <QList>

class BaseListItem;
class Controller;
class GradientButton;
class Model;
class TextField;
class TextItem;
class View;

// The rows of one show's details page, built once and shown again on every visit: the
// information row (date, venue, address, description and the ticket button), then the map and
// website rows where the show has them, and "Add to Calendar" for a show with a start. Owns its
// rows while no list holds them.
class ShowDetailsContainer
{
public:
    ShowDetailsContainer(Show show, Model *model, Controller *controller);
    ~ShowDetailsContainer();
    ShowDetailsContainer(const ShowDetailsContainer &) = delete;
    ShowDetailsContainer &operator=(const ShowDetailsContainer &) = delete;

    [[nodiscard]] const Show &show() const { return m_show; }
    [[nodiscard]] QString showID() const { return m_show.showID(); }
    // In the order they are listed.
    [[nodiscard]] const QList<View *> &listItems() const { return m_listItems; }

    [[nodiscard]] BaseListItem *informationRow() const { return m_information; }
    // Null when the show has no ticket link.
    [[nodiscard]] GradientButton *ticketButton() const { return m_ticketButton; }
    [[nodiscard]] TextField *dateField() const { return m_dateField; }
    [[nodiscard]] TextField *addressField() const { return m_addressField; }
    [[nodiscard]] TextField *descriptionField() const { return m_descriptionField; }

private:
    void buildListItems();
    [[nodiscard]] BaseListItem *makeInformationRow();
    [[nodiscard]] TextTable textTable() const;
    void addTicketButton(BaseListItem *row, const View *block);
    // A row opening an outside page; null without a link.
    [[nodiscard]] TextItem *makeLinkRow(const QString &title, const QString &link) const;

    Show m_show;
    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    QList<View *> m_listItems;
    BaseListItem *m_information = nullptr;
    GradientButton *m_ticketButton = nullptr;
    TextField *m_dateField = nullptr;
    TextField *m_addressField = nullptr;
    TextField *m_descriptionField = nullptr;
    qreal m_pressY = 0;
};
