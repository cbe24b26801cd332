#pragma once

#include "model/shows/Show.h"
#include "ui/list/BaseListItem.h"

class Model;
class TextField;

// A row of the shows list: city and state, venue, start; a tap opens the show's details.
class ShowsItem : public BaseListItem
{
    Q_OBJECT

public:
    ShowsItem(Show show, Model *model, View *parent = nullptr);

    [[nodiscard]] const Show &show() const { return m_show; }
    [[nodiscard]] TextField *placeField() const { return m_place; }
    [[nodiscard]] TextField *venueField() const { return m_venue; }
    // Null when the show's start has no date text.
    [[nodiscard]] TextField *dateField() const { return m_date; }

    // "City, State" as stored; a missing one is left out with its comma.
    [[nodiscard]] static QString placeText(const Venue &venue);

protected:
    void click() override;

private:
    Show m_show;
    Model *m_model = nullptr;
    TextField *m_place = nullptr;
    TextField *m_venue = nullptr;
    TextField *m_date = nullptr;
};
