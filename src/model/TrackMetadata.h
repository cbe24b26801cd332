#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class LocalContent;
class TrackCatalog;

// What the desktop's media player interface tells about a track, read from the modules.
class TrackMetadata
{
public:
    // What the metadata is read from.
    struct Sources
    {
        // The tracks module: titles and lengths.
        QVariantMap tracks;
        // The app's name, which stands for the artist.
        QString artist;
        // Each playable track's album, found as the song page finds it.
        std::shared_ptr<const TrackCatalog> catalog;
        // Where an album cover's file is in storage; may be null.
        const LocalContent *files = nullptr;
    };

    TrackMetadata() = delete;

    // "xesam:title", "xesam:album", "xesam:artist", "mpris:length" in microseconds and
    // "mpris:artUrl" (the album cover's file in storage) of the track, as far as the sources
    // hold them; empty for an unknown track. The album is the first whose track list holds the
    // id, as the song page shows it.
    [[nodiscard]] static QVariantMap mpris(const Sources &sources, int trackID);
};
