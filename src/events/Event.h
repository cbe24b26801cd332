#pragma once

#include <QString>

// Base of every event carried by the controller's bus; listeners are registered by type.
class Event
{
public:
    explicit Event(QString type) : m_type(std::move(type)) { }
    virtual ~Event() = default;

    [[nodiscard]] const QString &type() const { return m_type; }

private:
    QString m_type;
};
