#include "model/shows/Venue.h"

QString Venue::cleaned(const QString &key) const
{
    const QString value = member(key);
    return value == QLatin1String("null") ? QString() : value;
}
