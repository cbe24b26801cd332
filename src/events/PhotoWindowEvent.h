/*
 * Carries an album number and a photo number under one of two names; the type passed in decides
 * which listeners run.
 */
#pragma once

#include "events/Event.h"

class PhotoWindowEvent : public Event
{
public:
    static inline const EventType<PhotoWindowEvent> SHOW {QStringLiteral("showPhotoWindow")};
    static inline const EventType<PhotoWindowEvent> SHOW_PAGE {QStringLiteral("showPhotoPage")};

    PhotoWindowEvent(const EventType<PhotoWindowEvent> &type, quint32 album, quint32 photo)
        : Event(type.name()), album(album), photo(photo)
    {
    }

    quint32 album = 0;
    quint32 photo = 0;
};
