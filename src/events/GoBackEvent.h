#pragma once

#include "events/GotoEvent.h"

// Names the tab page to highlight after a backward move.
class GoBackEvent : public GotoEvent
{
public:
    static inline const EventType<GoBackEvent> GOBACK {QStringLiteral("GOBACK")};

    GoBackEvent(QString page, quint32 id = 0, QVariant params = {}, bool isBack = true)
        : GotoEvent(GOBACK.name(), std::move(page), id, std::move(params), isBack)
    {
    }
};
