#pragma once

#include "events/Event.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// Synchronous event bus, keyed by the events' names. Listeners run in registration order; one added
// while its type is being dispatched waits for the next dispatch; a listener may destroy its own
// owner (or another's) while it runs, and the listeners removed with it do not run.
//
// Every listener has an owner: the listener goes when its owner is destroyed, so it can never
// outlive what it captures. A bus that goes first takes its listeners with it.
class EventDispatcher : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(Event &)>;

    // Calls `listener` with every event of `type` until `owner` is destroyed. The listener takes
    // the class the name belongs to (or a base of it).
    template<typename E, typename F>
    requires std::is_invocable_v<F &, E &>
    void listen(const EventType<E> &type, const QObject *owner, F listener)
    {
        add(type.name(), owner, typed<E>(std::move(listener)), false);
    }
    // The same, for the first such event only.
    template<typename E, typename F>
    requires std::is_invocable_v<F &, E &>
    void listenOnce(const EventType<E> &type, const QObject *owner, F listener)
    {
        add(type.name(), owner, typed<E>(std::move(listener)), true);
    }

    void dispatchEvent(Event &event);
    [[nodiscard]] bool hasEventListener(const QString &type) const;

private:
    struct Entry
    {
        const QObject *owner = nullptr;
        Listener listener;
        bool once = false;
        bool active = true;
    };

    template<typename E, typename F>
    static Listener typed(F listener)
    {
        return [listener = std::move(listener)](Event &event) mutable {
            auto *typedEvent = dynamic_cast<E *>(&event);
            Q_ASSERT_X(typedEvent, "EventDispatcher", "listener of the wrong event class");
            if (typedEvent)
                listener(*typedEvent);
        };
    }

    void add(const QString &type, const QObject *owner, Listener listener, bool once);
    void removeOwner(const QObject *owner);

    QHash<QString, std::vector<std::shared_ptr<Entry>>> m_listeners;
    QSet<const QObject *> m_owners;
};
