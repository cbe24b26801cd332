#pragma once

#include "events/Event.h"

class MusicEvent : public Event
{
public:
    static inline const QString PLAY_TRACK = QStringLiteral("PLAY_TRACK");
    static inline const QString PAUSE_TRACK = QStringLiteral("PAUSE_TRACK");
    static inline const QString VIEW_TRACK = QStringLiteral("VIEW_TRACK");
    static inline const QString AUDIO_PLAY = QStringLiteral("AUDIO_PLAY");
    static inline const QString AUDIO_PAUSE = QStringLiteral("AUDIO_PAUSE");
    static inline const QString VOLUME = QStringLiteral("VOLUME");

    explicit MusicEvent(const QString &type, double volumeVal = 0.5)
        : Event(type), volumeVal(volumeVal)
    {
    }

    double volumeVal = 0.5;
};
