/*
 * Words a tweet's age: parseDate() reads the date, and relativeTime() takes the seconds up to now
 * and picks the first limit they stay below. The tests must stay in rising order.
 */
#include "model/twitter/TwitterUtils.h"

QDateTime TwitterUtils::parseDate(const QString &date)
{
    const QString text = date.trimmed();
    QDateTime parsed = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    return parsed;
}

QString TwitterUtils::relativeTime(const QString &date, const QDateTime &now)
{
    const QDateTime then = parseDate(date);
    // Whole seconds, the fraction cut toward zero.
    const qint64 s
        = then.isValid() ? (now.toMSecsSinceEpoch() - then.toMSecsSinceEpoch()) / 1000 : 0;
    // A date later than now gives negative seconds and lands here as well.
    if (s < 60)
        return QStringLiteral("less than a minute ago");
    if (s < 120)
        return QStringLiteral("about a minute ago");
    // The division cuts off: 179 seconds read as 2 minutes.
    if (s < 45 * 60)
        return QString::number(s / 60) + QStringLiteral(" minutes ago");
    if (s < 90 * 60)
        return QStringLiteral("about an hour ago");
    if (s < 24 * 3600)
        return QStringLiteral("about ") + QString::number(s / 3600) + QStringLiteral(" hours ago");
    if (s < 48 * 3600)
        return QStringLiteral("1 day ago");
    // At least 2 here: 172800 seconds give 2 days, and 259199 still do.
    return QString::number(s / 86400) + QStringLiteral(" days ago");
}
