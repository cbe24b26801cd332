/*
 * Hands listeners a video by shared pointer, so one that keeps the pointer keeps the video alive
 * too.
 */
#pragma once

#include "events/Event.h"

#include <memory>

class YouTubeVideo;

class VideoWindowEvent : public Event
{
public:
    static inline const EventType<VideoWindowEvent> SHOW {QStringLiteral("showVideoWindow")};

    explicit VideoWindowEvent(std::shared_ptr<const YouTubeVideo> video)
        : Event(SHOW), video(std::move(video))
    {
    }

    std::shared_ptr<const YouTubeVideo> video;
};
