#pragma once

#include "events/Event.h"

#include <QVariant>

// A navigation request: which page, which index, what parameters, and whether it goes back.
class GotoEvent : public Event
{
public:
    static inline const QString GOTO = QStringLiteral("GOTO");

    GotoEvent(QString page, quint32 id = 0, QVariant params = {}, bool isBack = false,
              const QString &type = GOTO)
        : Event(type), page(std::move(page)), id(id), params(std::move(params)), isBack(isBack)
    {
    }

    QString page;
    quint32 id = 0;
    QVariant params;
    bool isBack = false;
};
