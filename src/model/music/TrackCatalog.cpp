#include "model/music/TrackCatalog.h"

namespace {

// The first album of the list that holds each id as decimal text. Ids held as numbers match
// nothing.
QHash<QString, QVariantMap> albumsByTrackText(const QVariantList &albums)
{
    QHash<QString, QVariantMap> index;
    for (const QVariant &albumValue : albums) {
        const QVariantMap album = albumValue.toMap();
        for (const QVariant &id : album.value(QStringLiteral("trackIDs")).toList()) {
            if (id.typeId() == QMetaType::QString && !index.contains(id.toString()))
                index.insert(id.toString(), album);
        }
    }
    return index;
}

// The first track record for each numeric id.
QHash<qint64, QVariantMap> tracksById(const QVariantList &tracks)
{
    QHash<qint64, QVariantMap> index;
    for (const QVariant &trackValue : tracks) {
        const QVariantMap track = trackValue.toMap();
        bool ok = false;
        const qint64 id = track.value(QStringLiteral("id")).toString().toLongLong(&ok);
        if (ok && !index.contains(id))
            index.insert(id, track);
    }
    return index;
}

} // namespace

TrackCatalog::TrackCatalog(const QVariantMap &music, const QVariantMap &albums,
                           const QVariantMap &tracks)
    : m_music(music), m_albums(albums), m_tracks(tracks)
{
    const QVariantList ids = music.value(QStringLiteral("playableTrackIDs")).toList();
    if (ids.isEmpty())
        return;
    const QHash<QString, QVariantMap> albumIndex
        = albumsByTrackText(albums.value(QStringLiteral("albumArray")).toList());
    const QHash<qint64, QVariantMap> trackIndex
        = tracksById(tracks.value(QStringLiteral("trackArray")).toList());
    // The map of records by id is where the stream links are read from.
    const QVariantMap trackMap = tracks.value(QStringLiteral("track")).toMap();

    m_entries.reserve(ids.size());
    for (const QVariant &idValue : ids) {
        bool ok = false;
        const int id = idValue.toInt(&ok);
        if (!ok)
            continue;
        Entry entry;
        entry.trackID = id;
        const QString text = QString::number(id);
        const auto album = albumIndex.constFind(text);
        if (album != albumIndex.cend()) {
            entry.hasAlbum = true;
            entry.albumName = album->value(QStringLiteral("name")).toString();
            entry.artworkURL = album->value(QStringLiteral("artworkURL")).toString();
            entry.albumPurchase = album->value(QStringLiteral("purchaseLink")).toString();
        }
        const auto track = trackIndex.constFind(id);
        if (track != trackIndex.cend()) {
            entry.hasTrack = true;
            entry.trackName = track->value(QStringLiteral("name")).toString();
            entry.trackPurchase = track->value(QStringLiteral("purchaseLink")).toString();
            // Only a text names a lyrics file; anything else counts as none.
            const QVariant lyrics = track->value(QStringLiteral("lyricsURL"));
            if (lyrics.typeId() == QMetaType::QString)
                entry.lyricsURL = lyrics.toString();
        }
        entry.streamLink
            = trackMap.value(text).toMap().value(QStringLiteral("streamLink")).toString();
        if (!m_firstIndex.contains(id))
            m_firstIndex.insert(id, m_entries.size());
        m_entries.append(entry);
    }
}
