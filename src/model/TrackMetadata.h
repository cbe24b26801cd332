#pragma once

#include <QVariantMap>

class Model;

// What the desktop's media player interface tells about a track, read from the modules.
class TrackMetadata
{
public:
    TrackMetadata() = delete;

    // "xesam:title", "xesam:album", "xesam:artist" (the app's name), "mpris:length" in
    // microseconds and "mpris:artUrl" (the album cover's file in storage) of the track, as far
    // as the modules hold them; empty for an unknown track. The album is the first whose track
    // list holds the id, as the song page shows it.
    [[nodiscard]] static QVariantMap mpris(const Model &model, int trackID);
};
