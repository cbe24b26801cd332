/*
 * Carries nothing beyond its type, which the inherited constructor takes from the sender.
 */
#pragma once

#include "events/Event.h"

class TransitionEvent : public Event
{
public:
    static inline const QString PAGE_START = QStringLiteral("PAGE_START");
    static inline const QString PAGE_END = QStringLiteral("PAGE_END");

    using Event::Event;
};
