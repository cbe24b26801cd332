/*
 * Carries an album and a photo number; the sender picks the type, since one class serves both SHOW
 * and SHOW_PAGE.
 */
#pragma once

#include "events/Event.h"

class PhotoWindowEvent : public Event
{
public:
    static inline const QString SHOW = QStringLiteral("showPhotoWindow");
    static inline const QString SHOW_PAGE = QStringLiteral("showPhotoPage");

    PhotoWindowEvent(const QString &type, quint32 album, quint32 photo)
        : Event(type), album(album), photo(photo)
    {
    }

    quint32 album = 0;
    quint32 photo = 0;
};
