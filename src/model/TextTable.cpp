/*
 * Looks built-in English texts up in a table filled once, at construction, from the app module.
 * The overloads that insert a value and the date format both go through the plain lookup, so a
 * missing entry falls back to English on its own.
 */
#include "model/TextTable.h"

namespace {

constexpr const char *DAYS[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char *MONTHS[]
    = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString twoDigits(int value)
{
    const QChar digits[] = {QChar(u'0' + value / 10), QChar(u'0' + value % 10)};
    return QString(digits, 2);
}

} // namespace

TextTable::TextTable(const QVariantMap &app)
{
    const QVariantMap texts = app.value(KEY).toMap();
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        // Only texts count: a number or a list in the table would show as nothing.
        if (it.value().typeId() == QMetaType::QString)
            m_texts.insert(it.key(), it.value().toString());
    }
}

QString TextTable::text(const QString &builtIn) const
{
    return m_texts.value(builtIn, builtIn);
}

QString TextTable::text(const QString &builtIn, const QString &value) const
{
    QString result = text(builtIn);
    // Each "%1" is replaced; a maker's text without one comes back unchanged, so the value is not
    // shown.
    return result.replace(QLatin1String("%1"), value);
}

QString TextTable::text(const QString &builtIn, qint64 number) const
{
    return text(builtIn, QString::number(number));
}

QString TextTable::shortDate(const QDateTime &local, bool twoDigitDay) const
{
    const QDate day = local.date();
    const QTime time = local.time();
    // An invalid date has weekday and month 0, which would index the name arrays at -1.
    if (!day.isValid())
        return {};
    // Hours run 0 to 11, so 12:05 gives "0:05PM" and 21:05 gives "9:05PM".
    return text(QLatin1String(DAYS[day.dayOfWeek() - 1])) + QStringLiteral(", ")
        + text(QLatin1String(MONTHS[day.month() - 1])) + u' '
        + (twoDigitDay ? twoDigits(day.day()) : QString::number(day.day())) + u' '
        + QString::number(time.hour() % 12) + u':' + twoDigits(time.minute())
        + text(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}
