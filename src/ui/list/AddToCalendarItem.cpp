/*
 * Turns a tap into a calendar file: click() builds an entry from the show, has it written under
 * the storage directory and passes the resulting path to the controller. A failed write ends in
 * the log, and nothing is opened.
 */
#include "ui/list/AddToCalendarItem.h"

#include "controller/Controller.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "model/shows/ShowCalendar.h"

#include <QTimeZone>

// With a store, TITLE is the key looked up in the text table; without one it is the label itself.
AddToCalendarItem::AddToCalendarItem(Model *model, Controller *controller, Show show,
                                     Show::Clock clock, View *parent)
    : TextItem(model, controller, model ? TextTable(model->app()).text(TITLE) : TITLE, {}, 0, {},
               parent),
      m_show(std::move(show)),
      m_clock(std::move(clock))
{
}

void AddToCalendarItem::click()
{
    if (!m_model)
        return;
    const QVariantMap app = m_model->app();
    // The clock is read at the tap, not when the row is made.
    const ShowCalendar::Entry entry
        = ShowCalendar::fromShow(m_show, app.value(QStringLiteral("name")).toString(),
                                 app.value(QStringLiteral("identifier")).toString(),
                                 QDateTime::fromMSecsSinceEpoch(m_clock(), QTimeZone::utc()));
    const QString storage = m_model->storage().storageDir();
    QString error;
    const QString path = ShowCalendar::write(storage, m_show.showID(), entry, &error);
    if (path.isEmpty()) {
        m_model->log(QStringLiteral("Add to Calendar: ") + error);
        return;
    }
    if (controller())
        controller()->openStorageFile(path, storage);
}
