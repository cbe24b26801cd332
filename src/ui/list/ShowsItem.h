#pragma once

#include "model/TextTable.h"
#include "model/shows/Show.h"
#include "ui/list/BaseListItem.h"
#include "ui/list/TextMeasure.h"

#include <memory>

class Model;
class TextField;

// A row of the shows list: city and state, venue, start; a tap opens the show's details.
class ShowsItem : public BaseListItem
{
    Q_OBJECT

public:
    // What the rows of one list share: the records of their three lines and their measures, read
    // once from the store's app module.
    struct Looks
    {
        explicit Looks(Model *model);

        QSizeF arrow = BaseListItem::disclosureArrowSize();

        TextMeasure place;
        TextMeasure venue;
        TextMeasure date;
        TextTable texts;
    };

    // Drawn at once.
    ShowsItem(Show show, Model *model, Controller *controller, View *parent = nullptr);
    // Drawn when first needed.
    ShowsItem(Show show, Model *model, Controller *controller, std::shared_ptr<Looks> looks,
              View *parent = nullptr);

    [[nodiscard]] const Show &show() const { return m_show; }
    [[nodiscard]] TextField *placeField() const;
    [[nodiscard]] TextField *venueField() const;
    // Null when the show's start has no date text.
    [[nodiscard]] TextField *dateField() const;

protected:
    void draw() override;
    void click() override;

private:
    [[nodiscard]] const ShowsItem *drawnRow() const;

    Show m_show;
    std::shared_ptr<Looks> m_looks;
    TextField *m_place = nullptr;
    TextField *m_venue = nullptr;
    TextField *m_date = nullptr;
};
