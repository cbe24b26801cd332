/*
 * Joins three of the model's module maps into one property map for a track: the track record found
 * by its id, the app's name as artist, and the album that the record names. An unknown track ends
 * the work with an empty map, while a missing album only ends it early with what was gathered so
 * far.
 */
#include "model/TrackMetadata.h"

#include "model/Model.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QVariantMap TrackMetadata::mpris(const Model &model, int trackID)
{
    // Records are keyed by decimal text, so track 12 is looked up as "12". A level that is missing
    // turns into an empty map, so one check at the end covers them all.
    const QVariantMap track = model.tracks()
                                  .value(QStringLiteral("track"))
                                  .toMap()
                                  .value(QString::number(trackID))
                                  .toMap();
    if (track.isEmpty())
        return {};
    QVariantMap data {{QStringLiteral("xesam:title"), track.value(QStringLiteral("name"))}};
    const QString artist = model.app().value(QStringLiteral("name")).toString().simplified();
    if (!artist.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), QStringList {artist});
    bool hasLength = false;
    const qint64 seconds = track.value(QStringLiteral("length")).toLongLong(&hasLength);
    // 215 seconds become 215000000 microseconds; a length that is zero, negative or not a whole
    // number is left out.
    if (hasLength && seconds > 0)
        data.insert(QStringLiteral("mpris:length"), seconds * 1000000);

    const QVariantMap album = model.albums()
                                  .value(QStringLiteral("album"))
                                  .toMap()
                                  .value(track.value(QStringLiteral("albumID")).toString())
                                  .toMap();
    if (album.isEmpty())
        return data;
    data.insert(QStringLiteral("xesam:album"), album.value(QStringLiteral("name")));
    const QString cover = model.localURL(album.value(QStringLiteral("artworkURL")).toString());
    // The cover is named only once its file is in storage, so a player is not pointed at a picture
    // still to be downloaded.
    if (!cover.isEmpty() && QFileInfo(cover).isFile())
        data.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(cover).toString());
    return data;
}
