#pragma once

#include "model/shows/Show.h"
#include "ui/list/TextItem.h"

// The "Add to Calendar" row of a show's details: writes the show as an iCalendar file into
// application storage and hands it to the system, whose calendar takes it.
class AddToCalendarItem : public TextItem
{
    Q_OBJECT

public:
    static inline const QString TITLE = QStringLiteral("Add to Calendar");

    AddToCalendarItem(Model *model, Controller *controller, Show show,
                      Show::Clock clock = Show::systemTime, View *parent = nullptr);

protected:
    void click() override;

private:
    Show m_show;
    Show::Clock m_clock;
};
