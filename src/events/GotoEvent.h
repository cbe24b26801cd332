#pragma once

#include "events/Event.h"

#include <QVariant>

// A navigation request: which page, which index, what parameters, and whether it goes back.
class GotoEvent : public Event
{
public:
    static inline const EventType<GotoEvent> GOTO {QStringLiteral("GOTO")};

    GotoEvent(QString page, quint32 id = 0, QVariant params = {}, bool isBack = false)
        : GotoEvent(GOTO.name(), std::move(page), id, std::move(params), isBack)
    {
    }

    QString page;
    quint32 id = 0;
    QVariant params;
    bool isBack = false;

protected:
    // For the kinds of request that carry a request's fields under a name of their own.
    GotoEvent(QString type, QString page, quint32 id, QVariant params, bool isBack)
        : Event(std::move(type)),
          page(std::move(page)),
          id(id),
          params(std::move(params)),
          isBack(isBack)
    {
    }
};
