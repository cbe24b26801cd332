#include "events/EventDispatcher.h"

#include <algorithm>

void EventDispatcher::add(const QString &type, const QObject *owner, Listener listener, bool once)
{
    Q_ASSERT(owner);
    auto entry = std::make_shared<Entry>();
    entry->owner = owner;
    entry->listener = std::move(listener);
    entry->once = once;
    m_listeners[type].push_back(std::move(entry));
    // A bus that owns a listener takes it along when it goes; watching its own destruction would
    // reach members already destroyed.
    if (owner != this && !m_owners.contains(owner)) {
        m_owners.insert(owner);
        connect(owner, &QObject::destroyed, this, [this, owner] { removeOwner(owner); });
    }
}

void EventDispatcher::removeOwner(const QObject *owner)
{
    m_owners.remove(owner);
    for (auto &entries : m_listeners) {
        const auto gone
            = std::remove_if(entries.begin(), entries.end(), [owner](const auto &entry) {
                  if (entry->owner != owner)
                      return false;
                  entry->active = false;
                  return true;
              });
        entries.erase(gone, entries.end());
    }
}

void EventDispatcher::dispatchEvent(Event &event)
{
    const auto found = m_listeners.find(event.type());
    if (found == m_listeners.end())
        return;
    // A snapshot keeps listeners added during this dispatch out of it; the flag keeps removed
    // ones from running.
    const std::vector<std::shared_ptr<Entry>> snapshot = *found;
    for (const auto &entry : snapshot) {
        if (!entry->active)
            continue;
        if (entry->once) {
            entry->active = false;
            auto &entries = m_listeners[event.type()];
            entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
        }
        entry->listener(event);
    }
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    const auto found = m_listeners.constFind(type);
    return found != m_listeners.cend() && !found->empty();
}
