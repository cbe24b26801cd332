/*
 * Turns a show into an iCalendar file with a single event. canAdd() decides whether a show
 * qualifies, fromShow() fills an Entry from it, and write() has ics() make the bytes before it
 * saves them under the storage directory. Inside ics() each line goes through fold(), and free
 * text through escapeText() before that. An entry without a uid or a valid start gives no bytes,
 * which write() reports as an error.
 */
#include "model/shows/ShowCalendar.h"

#include "platform/Links.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

namespace {

// Counted in UTF-8 bytes and without the line break, as iCalendar defines its line length.
constexpr qsizetype MAX_OCTETS = 75;

bool isShowID(const QString &id)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    return digits.match(id).hasMatch();
}

// The moments an iCalendar date-time can write: years 1 to 9999, UTC.
constexpr double FIRST_START = -62135596800.0;
// One second later is the year 10000, which no longer fits the four digits of a date-time.
constexpr double LAST_START = 253402300799.0;

// UTF-8 marks the later bytes of a character with the top bits 10. For é, bytes C3 A9, only A9
// matches.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

QString ShowCalendar::escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    QString normalised = text;
    // The pair is replaced first; otherwise "\r\n" would turn into two line breaks.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QChar c : std::as_const(normalised)) {
        // One pass over the characters keeps an added backslash from being escaped again: "a;b"
        // gives "a\;b".
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case ';':
            out += QLatin1String("\\;");
            break;
        case ',':
            out += QLatin1String("\\,");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray ShowCalendar::fold(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    qsizetype at = 0;
    // Continuation lines begin with one blank, which counts towards their 75 octets.
    qsizetype room = MAX_OCTETS;
    // 200 ASCII bytes become pieces of 75, 74 and 51. The condition also keeps the cut below the
    // size, so the byte looked at there exists.
    while (bytes.size() - at > room) {
        qsizetype cut = at + room;
        // The byte at the cut would open the next line. If it belongs to a character begun
        // earlier, the cut moves back to that character's first byte: a two-byte character at
        // positions 74 and 75 goes to the next line whole.
        while (cut > at && isContinuationByte(bytes.at(cut)))
            --cut;
        out += bytes.mid(at, cut - at) + "\r\n ";
        at = cut;
        room = MAX_OCTETS - 1;
    }
    // The rest, which for a short line is all of it; every line ends in CRLF.
    out += bytes.mid(at) + "\r\n";
    return out;
}

QString ShowCalendar::utcDateTime(const QDateTime &moment)
{
    // The Z is literal text, so the conversion to UTC must come first: 20:00 at an offset of -5
    // hours is written as 01:00 of the next day.
    return moment.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QByteArray ShowCalendar::ics(const Entry &entry)
{
    if (entry.uid.isEmpty() || !entry.start.isValid())
        return {};
    QByteArray out;
    const auto line = [&out](const QString &text) { out += fold(text); };
    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("PRODID:-//Velmora//Shows//EN"));
    line(QStringLiteral("CALSCALE:GREGORIAN"));
    line(QStringLiteral("METHOD:PUBLISH"));
    line(QStringLiteral("BEGIN:VEVENT"));
    line(QStringLiteral("UID:") + escapeText(entry.uid));
    // An event must have a DTSTAMP, so an invalid stamp falls back to the start, which was checked
    // above.
    const QDateTime stamp = entry.stamp.isValid() ? entry.stamp : entry.start;
    line(QStringLiteral("DTSTAMP:") + utcDateTime(stamp));
    line(QStringLiteral("DTSTART:") + utcDateTime(entry.start));
    if (!entry.summary.isEmpty())
        line(QStringLiteral("SUMMARY:") + escapeText(entry.summary));
    if (!entry.location.isEmpty())
        line(QStringLiteral("LOCATION:") + escapeText(entry.location));
    // Only a link the application's own link path would open (Links::isOpenableWeb).
    if (Links::isOpenableWeb(entry.url))
        line(QStringLiteral("URL:") + QString::fromUtf8(entry.url.toEncoded()));
    line(QStringLiteral("END:VEVENT"));
    line(QStringLiteral("END:VCALENDAR"));
    return out;
}

bool ShowCalendar::canAdd(const Show &show)
{
    // The range check also keeps the start's conversion to whole seconds defined.
    const double start = show.startDate();
    // A start that is not a number fails both comparisons, so a show without a numeric start is
    // refused here too.
    return isShowID(show.showID()) && start >= FIRST_START && start <= LAST_START;
}

ShowCalendar::Entry ShowCalendar::fromShow(const Show &show, const QString &appName,
                                           const QString &appIdentifier, const QDateTime &now)
{
    if (!canAdd(show))
        return {};
    Entry entry;
    // Made of the show and the application only, without a time, so adding the same show again
    // gives the same uid.
    entry.uid = QStringLiteral("show-%1-%2@velmora").arg(show.showID(), appIdentifier);
    // startDate is the moment itself; startDateString is only the venue's wall clock.
    entry.start = QDateTime::fromSecsSinceEpoch(qint64(show.startDate()), QTimeZone::utc());
    entry.stamp = now;
    entry.summary
        = appName.simplified() + QStringLiteral(" at ") + show.venue().name().simplified();
    // The block keeps a line for an address or zip the feed left empty; a calendar's location
    // field would show it as a blank first or middle line.
    entry.location = show.fullAddress().split(u'\n', Qt::SkipEmptyParts).join(u'\n');
    entry.url = QUrl(show.link().trimmed(), QUrl::StrictMode);
    return entry;
}

// Returns the file's path, or an empty text with the reason in *error. The pointer is written to
// without a check, so it must not be null; on success its text is left as it was.
QString ShowCalendar::write(const QString &storageDir, const QString &showID, const Entry &entry,
                            QString *error)
{
    // Comes before any directory is made, so a refused entry leaves nothing on disk.
    const QByteArray bytes = ics(entry);
    if (!isShowID(showID) || bytes.isEmpty()) {
        *error = QStringLiteral("no calendar entry for show ") + showID;
        return {};
    }
    const QDir dir(QDir(storageDir).filePath(DIR));
    if (!QDir().mkpath(dir.path())) {
        *error = QStringLiteral("cannot create ") + dir.path();
        return {};
    }
    // The name depends on the show id alone, so a later entry for the same show replaces the
    // earlier file.
    QSaveFile file(dir.filePath(QStringLiteral("show-%1.ics").arg(showID)));
    // QSaveFile writes to a temporary file and puts it in place only on commit(). After a failed
    // or short write the commit is not reached, and an earlier file of that name stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return {};
    }
    return file.fileName();
}
