#pragma once

#include <QString>

// The name of one kind of event, tied to the class its events are made as: a listener of the
// name takes that class, and an event of the name can be made as no other, so a listener of the
// wrong class does not compile.
template<typename E>
class EventType
{
public:
    explicit EventType(QString name) : m_name(std::move(name)) { }

    [[nodiscard]] const QString &name() const { return m_name; }
    operator const QString &() const { return m_name; }
    friend bool operator==(const EventType &, const EventType &) = default;

private:
    QString m_name;
};

// Base of every event carried by the controller's bus; listeners are registered by type.
class Event
{
public:
    // An event that tells no more than that it happened.
    explicit Event(const EventType<Event> &type) : m_type(type.name()) { }
    virtual ~Event() = default;

    [[nodiscard]] const QString &type() const { return m_type; }

protected:
    // For the event classes, each with one of its own names.
    explicit Event(QString type) : m_type(std::move(type)) { }

private:
    QString m_type;
};
