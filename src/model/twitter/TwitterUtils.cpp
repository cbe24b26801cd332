/*
 * Reads a post's date in either of two text forms and words its distance from now. relativeTime()
 * goes through rising limits, so each branch relies on the ones before it having returned.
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

QString TwitterUtils::relativeTime(const QString &date, const QDateTime &now,
                                   const TextTable &texts)
{
    const QDateTime then = parseDate(date);
    // Whole seconds, the fraction cut toward zero.
    const qint64 s
        = then.isValid() ? (now.toMSecsSinceEpoch() - then.toMSecsSinceEpoch()) / 1000 : 0;
    // A date later than now gives a negative count and ends here, as does an unreadable one with
    // its 0.
    if (s < 60)
        return texts.text(QStringLiteral("less than a minute ago"));
    if (s < 120)
        return texts.text(QStringLiteral("about a minute ago"));
    // From 120 s to 2699 s, so the number runs from 2 to 44: 150 / 60 gives 2.
    if (s < 45 * 60)
        return texts.text(QStringLiteral("%1 minutes ago"), s / 60);
    if (s < 90 * 60)
        return texts.text(QStringLiteral("about an hour ago"));
    if (s < 24 * 3600)
        return texts.text(QStringLiteral("about %1 hours ago"), s / 3600);
    if (s < 48 * 3600)
        return texts.text(QStringLiteral("1 day ago"));
    // Starts at 172800 s, so the smallest number is 2.
    return texts.text(QStringLiteral("%1 days ago"), s / 86400);
}
