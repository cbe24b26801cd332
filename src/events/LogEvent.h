/*
 * Carries a text to the bus's listeners under the name "log".
 */
#pragma once

#include "events/Event.h"

class LogEvent : public Event
{
public:
    static inline const EventType<LogEvent> LOG {QStringLiteral("log")};

    explicit LogEvent(QString text) : Event(LOG), text(std::move(text)) { }

    QString text;
};
