/*
 * Wraps one feed record and derives from it what is shown: the date text, the address block, the
 * map link and whether the show is still listed. The constructor works out venue, date and start
 * once, while the other values are read from the record on each call. The date text comes from the
 * record's wall-clock string, but visibility comes from the separate numeric start, so one can be
 * present without the other.
 */
#include "model/shows/Show.h"

#include "model/Settings.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <iterator>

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
        // " 40.5 " gives 40.5; an empty text or "abc" leaves ok false and ends as not a number.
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
    // One copy per thread, so no lock is needed. The first call finds an invalid zone and reads it
    // even if TZ is unset.
    thread_local QByteArray tz;
    thread_local QTimeZone zone;
    const QByteArray now = qgetenv("TZ");
    if (!zone.isValid() || now != tz) {
        tz = now;
        zone = QTimeZone::systemTimeZone();
    }
    return zone;
}

// The fewest digits that read back as the same double, without an exponent: 0.00001 stays
// "0.00001".
QString shortest(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

qint64 Show::systemTime()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The venue and the date read m_record and not the parameter, which has been moved from. This
// works because m_record is declared before them, and members are initialised in the order of
// declaration.
Show::Show(QVariantMap record)
    : m_record(std::move(record)),
      m_venue(m_record.value(QStringLiteral("venue")).toMap()),
      m_date(formatStartDate(m_record.value(QStringLiteral("startDateString")).toString()))
{
    const QVariant start = m_record.value(QStringLiteral("startDate"));
    if (isNumber(start))
        m_startDate = start.toDouble();
}

double Show::latitude() const
{
    return coordinate(m_record.value(QStringLiteral("latitude")));
}

double Show::longitude() const
{
    return coordinate(m_record.value(QStringLiteral("longitude")));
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
    // The first two lines are there even when their parts are empty; zip and phone add a line each
    // only if the venue has them.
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

QString Show::date(const TextTable &texts) const
{
    // m_date was made without a table, so it serves only that case; with a table the text is
    // formatted anew on each call.
    return texts.isEmpty()
        ? m_date
        : formatStartDate(m_record.value(QStringLiteral("startDateString")).toString(), texts);
}

bool Show::visible(qint64 nowMs) const
{
    // A start of 1000 s is 1,000,000 ms, so the show is listed while nowMs is below 8,200,000 and
    // gone at exactly that value. Without a numeric start it is not listed.
    return std::isfinite(m_startDate)
        && m_startDate * 1000 - double(nowMs) > -double(LISTED_AFTER_START_MS);
}

QString Show::mapLink(const QString &mapsHost) const
{
    const double lat = latitude();
    const double lon = longitude();
    // A zero in either coordinate counts as no position, like a missing one.
    if (!std::isfinite(lat) || !std::isfinite(lon) || lat == 0 || lon == 0)
        return {};
    // The plus stands for a blank in a query: 40.5 and -73.25 give q=40.5,+-73.25.
    return Settings::serviceBaseUrl(mapsHost) + QStringLiteral("/maps?q=") + shortest(lat)
        + QStringLiteral(",+") + shortest(lon);
}

QString Show::formatStartDate(const QString &startDateString, const TextTable &texts)
{
    // The first place that holds "yyyy-MM-dd HH:mm:ss", digits being 0 to 9 only.
    static constexpr char16_t PATTERN[] = u"0000-00-00 00:00:00";
    // The array's size counts the closing null character, so the length is 19.
    constexpr qsizetype LENGTH = std::size(PATTERN) - 1;
    const QStringView text(startDateString);
    const auto matchesAt = [&text](qsizetype at) {
        for (qsizetype i = 0; i < LENGTH; ++i) {
            const char16_t c = text[at + i].unicode();
            if (PATTERN[i] == u'0' ? (c < u'0' || c > u'9') : c != PATTERN[i])
                return false;
        }
        return true;
    };
    qsizetype at = 0;
    // The bounds test must come first, because matchesAt() reads 19 characters without checking. A
    // text shorter than that does not enter the loop and is refused below.
    while (at + LENGTH <= text.size() && !matchesAt(at))
        ++at;
    if (at + LENGTH > text.size())
        return {};
    const auto number = [&text, at](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype i = from; i < from + digits; ++i)
            value = value * 10 + (text[at + i].unicode() - u'0');
        return value;
    };
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    // Matching digits can still name a month 13 or an hour 24.
    if (!day.isValid() || !time.isValid())
        return {};
    const QTimeZone zone = systemZone();
    QDateTime local(day, time, zone);
    if (!local.isValid()) {
        // A wall-clock time the clocks skip is read with the offset in force before the skip,
        // so that it shows as the time it becomes (02:30 in a gap from 02:00 to 03:00 is 03:30).
        const QDateTime asUtc(day, time, QTimeZone::utc());
        // One day earlier lies before the skip. With an offset of -5 hours there, 02:30 becomes
        // 07:30 UTC, which the new offset of -4 hours shows as 03:30.
        local = asUtc.addSecs(-zone.offsetFromUtc(asUtc.addDays(-1))).toTimeZone(zone);
    }
    return texts.shortDate(local, true);
}
