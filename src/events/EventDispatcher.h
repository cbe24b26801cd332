#pragma once

#include "events/Event.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

// Synchronous, string-typed event bus. Listeners run in registration order; one added while its
// type is being dispatched waits for the next dispatch; a listener may remove itself (or others)
// while it runs.
class EventDispatcher
{
public:
    using Listener = std::function<void(Event &)>;
    using ListenerId = quint64;

    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const QString &type, Listener listener);
    void removeEventListener(ListenerId id);
    void dispatchEvent(Event &event);
    [[nodiscard]] bool hasEventListener(const QString &type) const;

private:
    struct Entry
    {
        ListenerId id = 0;
        Listener listener;
        bool active = true;
    };
    QHash<QString, std::vector<std::shared_ptr<Entry>>> m_listeners;
    QHash<ListenerId, QString> m_typeOf;
    ListenerId m_nextId = 1;
};
