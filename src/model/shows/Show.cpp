#include "model/shows/Show.h"

#include "app/Settings.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Numbers, and texts that hold one.
double coordinate(const QVariant &value)
{
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return qQNaN();
}

// The system's time zone, read again only when TZ changes: asking the C library for local time
// has it look at the zone file again for every show.
QTimeZone systemZone()
{
    thread_local QByteArray tz;
    thread_local QTimeZone zone;
    const QByteArray now = qgetenv("TZ");
    if (!zone.isValid() || now != tz) {
        tz = now;
        zone = QTimeZone::systemTimeZone();
    }
    return zone;
}

QString shortest(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

qint64 Show::systemTime()
{
    return QDateTime::currentMSecsSinceEpoch();
}

Show::Show(QVariantMap record)
    : m_record(std::move(record)),
      m_venue(m_record.value(QStringLiteral("venue")).toMap()),
      m_date(formatStartDate(m_record.value(QStringLiteral("startDateString")).toString())),
      m_latitude(coordinate(m_record.value(QStringLiteral("latitude")))),
      m_longitude(coordinate(m_record.value(QStringLiteral("longitude"))))
{
    const QVariant start = m_record.value(QStringLiteral("startDate"));
    if (isNumber(start))
        m_startDate = start.toDouble();
}

QString Show::link() const
{
    return m_record.value(QStringLiteral("purchaseTicketsLink")).toString();
}

QString Show::description() const
{
    return m_record.value(QStringLiteral("description")).toString();
}

QString Show::fullAddress() const
{
    QString block = m_venue.cleaned(QStringLiteral("address")) + u'\n'
        + m_venue.cleaned(QStringLiteral("city")) + QStringLiteral(", ")
        + m_venue.cleaned(QStringLiteral("state"));
    // A given "null" still takes its line, left empty.
    for (const QString &key : {QStringLiteral("zip"), QStringLiteral("phone")}) {
        if (m_venue.has(key))
            block += u'\n' + m_venue.cleaned(key);
    }
    return block;
}

bool Show::visible(qint64 nowMs) const
{
    return std::isfinite(m_startDate)
        && m_startDate * 1000 - double(nowMs) > -double(LISTED_AFTER_START_MS);
}

QString Show::mapLink(const QString &mapsHost) const
{
    if (!std::isfinite(m_latitude) || !std::isfinite(m_longitude) || m_latitude == 0
        || m_longitude == 0)
        return {};
    return Settings::serviceBaseUrl(mapsHost) + QStringLiteral("/maps?q=") + shortest(m_latitude)
        + QStringLiteral(",+") + shortest(m_longitude);
}

QString Show::formatStartDate(const QString &startDateString)
{
    static const QRegularExpression pattern(
        QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})"));
    const QRegularExpressionMatch match = pattern.match(startDateString);
    if (!match.hasMatch())
        return {};
    const auto part = [&match](int n) { return match.captured(n).toInt(); };
    const QDate day(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    if (!day.isValid() || !time.isValid())
        return {};
    const QDateTime local(day, time, systemZone());
    const QDate shownDay = local.date();
    const QTime shownTime = local.time();
    const QLocale english = QLocale::c();
    return english.dayName(shownDay.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ")
        + english.monthName(shownDay.month(), QLocale::ShortFormat) + u' '
        + QStringLiteral("%1").arg(shownDay.day(), 2, 10, QLatin1Char('0')) + u' '
        + QString::number(shownTime.hour() % 12) + u':'
        + QStringLiteral("%1").arg(shownTime.minute(), 2, 10, QLatin1Char('0'))
        + (shownTime.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}
