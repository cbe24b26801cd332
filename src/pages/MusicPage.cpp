/*
 * Lists the catalogue's tracks and marks the one that is playing. The constructor builds a row per
 * entry, keeps the rows in m_items as well as in the list, and listens to the controller's audio
 * events: play passes its track id to markPlaying(), pause passes 0.
 */
#include "pages/MusicPage.h"

#include "controller/Controller.h"
#include "events/MusicEvent.h"
#include "model/Model.h"
#include "model/music/TrackCatalog.h"
#include "ui/list/MusicItem.h"
#include "utils/ResizeUtil.h"

qreal MusicPage::THUMB_SIZE()
{
    // The smaller ratio decides: a screen of twice HEIGHT and three times WIDTH gives 150.
    return qMin(75 * ResizeUtil::getScreenHeight() / ResizeUtil::HEIGHT,
                75 * ResizeUtil::getScreenWidth() / ResizeUtil::WIDTH);
}

MusicPage::MusicPage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    if (!model)
        return;
    const std::shared_ptr<const TrackCatalog> catalog = model->trackCatalog();
    // Rows draw as the list brings them near the screen.
    const auto looks = std::make_shared<MusicItem::Looks>(model);
    QList<View *> rows;
    rows.reserve(catalog->size());
    // Taken by reference, since the row's pointer aliases the catalogue: it points at this entry
    // while sharing ownership of the whole.
    for (const TrackCatalog::Entry &entry : catalog->entries()) {
        // Rows read their entries where the catalogue keeps them.
        auto *item = new MusicItem(std::shared_ptr<const TrackCatalog::Entry>(catalog, &entry),
                                   model, controller, looks);
        rows << item;
        m_items << item;
    }
    addToList(rows);

    // The playing track's row reads as checked, and says so.
    if (controller) {
        controller->listen<MusicEvent>(MusicEvent::AUDIO_PLAY, this,
                                       [this](MusicEvent &e) { markPlaying(e.trackID); });
        controller->listen<MusicEvent>(MusicEvent::AUDIO_PAUSE, this,
                                       [this](MusicEvent &) { markPlaying(0); });
    }
}

void MusicPage::markPlaying(int trackID)
{
    const QString playing = texts().text(QStringLiteral("Playing"));
    for (MusicItem *item : std::as_const(m_items)) {
        // Id 0 means no track, so a pause clears the mark on every row.
        const bool on = trackID != 0 && item->entry().trackID == trackID;
        item->setAccessibleChecked(on);
        item->setAccessibleDescription(on ? playing : QString());
    }
}
