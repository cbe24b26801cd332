/*
 * Carries nothing but its name, PAGE_START or PAGE_END, so a listener learns which from the type
 * alone.
 */
#pragma once

#include "events/Event.h"

class TransitionEvent : public Event
{
public:
    static inline const EventType<TransitionEvent> PAGE_START {QStringLiteral("PAGE_START")};
    static inline const EventType<TransitionEvent> PAGE_END {QStringLiteral("PAGE_END")};

    explicit TransitionEvent(const EventType<TransitionEvent> &type) : Event(type.name()) { }
};
