#pragma once

#include "events/Event.h"

class MusicEvent : public Event
{
public:
    static inline const EventType<MusicEvent> PLAY_TRACK {QStringLiteral("PLAY_TRACK")};
    static inline const EventType<MusicEvent> PAUSE_TRACK {QStringLiteral("PAUSE_TRACK")};
    static inline const EventType<MusicEvent> VIEW_TRACK {QStringLiteral("VIEW_TRACK")};
    static inline const EventType<MusicEvent> AUDIO_PLAY {QStringLiteral("AUDIO_PLAY")};
    static inline const EventType<MusicEvent> AUDIO_PAUSE {QStringLiteral("AUDIO_PAUSE")};
    static inline const EventType<MusicEvent> VOLUME {QStringLiteral("VOLUME")};
    // Requests from controls outside the song page: move the playing track and play it.
    static inline const EventType<MusicEvent> NEXT_TRACK {QStringLiteral("NEXT_TRACK")};
    static inline const EventType<MusicEvent> PREVIOUS_TRACK {QStringLiteral("PREVIOUS_TRACK")};

    static constexpr double DEFAULT_VOLUME = 0.5;

    explicit MusicEvent(const EventType<MusicEvent> &type, double volumeVal = DEFAULT_VOLUME,
                        int trackID = 0)
        : Event(type.name()), volumeVal(volumeVal), trackID(trackID)
    {
    }

    double volumeVal = DEFAULT_VOLUME;
    // "AUDIO_PLAY" and "AUDIO_PAUSE": the track that plays or was paused; 0 when not given.
    int trackID = 0;
};
