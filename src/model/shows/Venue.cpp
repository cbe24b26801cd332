/*
 * Makes a venue's list-row texts once from its record, so that later reads of them need no map
 * lookup.
 */
#include "model/shows/Venue.h"

// m_record is declared before m_name, so it is already filled when member() reads it here.
Venue::Venue(QVariantMap record)
    : m_record(std::move(record)), m_name(member(QStringLiteral("name")))
{
    const QString city = this->city();
    const QString state = this->state();
    if (city.isEmpty() || state.isEmpty())
        m_place = city + state;
    else
        m_place = city + QStringLiteral(", ") + state;
}

QString Venue::cleaned(const QString &key) const
{
    const QString value = member(key);
    return value == QLatin1String("null") ? QString() : value;
}
