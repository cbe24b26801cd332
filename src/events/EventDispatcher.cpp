#include "events/EventDispatcher.h"

#include <algorithm>

EventDispatcher::ListenerId EventDispatcher::addEventListener(const QString &type,
                                                              Listener listener)
{
    const ListenerId id = m_nextId++;
    auto entry = std::make_shared<Entry>();
    entry->id = id;
    entry->listener = std::move(listener);
    m_listeners[type].push_back(std::move(entry));
    m_typeOf.insert(id, type);
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    const auto typeIt = m_typeOf.constFind(id);
    if (typeIt == m_typeOf.cend())
        return;
    auto &entries = m_listeners[*typeIt];
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [id](const auto &entry) { return entry->id == id; });
    if (it != entries.end()) {
        (*it)->active = false;
        entries.erase(it);
    }
    m_typeOf.erase(typeIt);
}

void EventDispatcher::dispatchEvent(Event &event)
{
    const auto found = m_listeners.constFind(event.type());
    if (found == m_listeners.cend())
        return;
    // A snapshot keeps listeners added during this dispatch out of it; the flag keeps removed
    // ones from running.
    const std::vector<std::shared_ptr<Entry>> snapshot = *found;
    for (const auto &entry : snapshot) {
        if (entry->active)
            entry->listener(event);
    }
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    const auto found = m_listeners.constFind(type);
    return found != m_listeners.cend() && !found->empty();
}
