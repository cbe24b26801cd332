#include "model/shows/Venue.h"

Venue::Venue(QVariantMap record)
    : m_record(std::move(record)),
      m_name(member(QStringLiteral("name"))),
      m_city(member(QStringLiteral("city"))),
      m_state(member(QStringLiteral("state")))
{
}

QString Venue::cleaned(const QString &key) const
{
    const QString value = member(key);
    return value == QLatin1String("null") ? QString() : value;
}
