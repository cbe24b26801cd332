/*
 * Builds a track's metadata map in steps: the track's record decides whether there is a result at
 * all, then artist, length, album and cover are added only where the sources supply them.
 */
#include "model/TrackMetadata.h"

#include "model/LocalContent.h"
#include "model/music/TrackCatalog.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QVariantMap TrackMetadata::mpris(const Sources &sources, int trackID)
{
    const QVariantMap track = sources.tracks.value(QStringLiteral("track"))
                                  .toMap()
                                  .value(QString::number(trackID))
                                  .toMap();
    if (track.isEmpty())
        return {};
    QVariantMap data {{QStringLiteral("xesam:title"), track.value(QStringLiteral("name"))}};
    const QString artist = sources.artist.simplified();
    // A name of nothing but white space is empty by now and is left out.
    if (!artist.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), QStringList {artist});
    bool hasLength = false;
    const qint64 seconds = track.value(QStringLiteral("length")).toLongLong(&hasLength);
    // Seconds become microseconds: 215 gives 215000000. A missing, non-numeric, zero or negative
    // length adds no key.
    if (hasLength && seconds > 0)
        data.insert(QStringLiteral("mpris:length"), seconds * 1000000);

    // The album is the song page's: the first one whose track list holds the id.
    const TrackCatalog *catalog = sources.catalog.get();
    // The catalog holds playable tracks only, so another known track returns with no album or
    // cover. This read may wait for a catalog still being made.
    const qsizetype index = catalog ? catalog->indexOf(trackID) : -1;
    if (index < 0 || !catalog->entries().at(index).hasAlbum)
        return data;
    const TrackCatalog::Entry &entry = catalog->entries().at(index);
    data.insert(QStringLiteral("xesam:album"), entry.albumName);
    const QString cover = sources.files ? sources.files->localURL(entry.artworkURL) : QString();
    if (!cover.isEmpty() && QFileInfo(cover).isFile())
        data.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(cover).toString());
    return data;
}
