#pragma once

// Rows of the long lists, made the way their pages make them: deferred, sharing one look per
// kind ("music", "shows"), or drawn at once.

#include "model/music/TrackCatalog.h"
#include "model/shows/Show.h"
#include "ui/list/MusicItem.h"
#include "ui/list/ShowsItem.h"

#include <memory>

class ListRows
{
public:
    ListRows(Model *model, Controller *controller) : m_model(model), m_controller(controller) { }

    // The app module keys the rows' lines read, beyond a list page's look.
    [[nodiscard]] static QVariantMap lineLook()
    {
        return {{"tableSubTextColor", "(180,180,180,1)"},
                {"tableMediumFontSize", 14},
                {"tableSmallFontSize", 12}};
    }

    // text is the track name or the venue's name; id the track id or the show id.
    BaseListItem *row(const QString &kind, const QString &text, int id = 1, bool deferred = true)
    {
        if (kind == QLatin1String("music")) {
            TrackCatalog::Entry entry;
            entry.trackID = id;
            entry.trackName = text;
            entry.albumName = QStringLiteral("Album of %1").arg(id);
            if (!deferred)
                return new MusicItem(entry, m_model, m_controller);
            if (!m_music)
                m_music = std::make_shared<MusicItem::Looks>(m_model);
            return new MusicItem(entry, m_model, m_controller, m_music);
        }
        const Show show(
            {{"id", QString::number(id)},
             {"startDate", 2000000000},
             {"startDateString", "2033-05-18 20:30:00"},
             {"venue", QVariantMap {{"name", text}, {"city", "Portland"}, {"state", "OR"}}}});
        if (!deferred)
            return new ShowsItem(show, m_model, m_controller);
        if (!m_shows)
            m_shows = std::make_shared<ShowsItem::Looks>(m_model);
        return new ShowsItem(show, m_model, m_controller, m_shows);
    }

private:
    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    std::shared_ptr<MusicItem::Looks> m_music;
    std::shared_ptr<ShowsItem::Looks> m_shows;
};
