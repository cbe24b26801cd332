/*
 * Follows a show record on its way into a calendar: a QVariantMap becomes a Show,
 * ShowCalendar::fromShow makes an Entry of it, and ics or write turns the entry into bytes or a
 * file below a storage folder. Escaping and folding are tested alone first, then the whole file
 * through a Python parser, then the records and ticket links that must be left out. The last test
 * leaves the format and drives Controller, whose opener is replaced by a recorder so that nothing
 * is launched. Tests that need files make their own temporary folder; what they share is the
 * process's TZ, set before the first of them.
 */
#include "controller/Controller.h"
#include "model/shows/ShowCalendar.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// A show as an iCalendar file, read back by an independent parser, and the narrow way such a
// file is handed to the system.
class TestShowCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in this order. A slot whose name ends in _data fills the
    // table for the slot named without it, which then runs once per row, so the two must be
    // renamed together and their column names and types must agree.
    void initTestCase();
    void textIsEscaped_data();
    void textIsEscaped();
    void longLinesFoldAt75Octets();
    void fileParsesBackWithTheUtcStart_data();
    void fileParsesBackWithTheUtcStart();
    void locationHasNoBlankLines_data();
    void locationHasNoBlankLines();
    void recordsWithoutAStartOrIdGetNoEntry_data();
    void recordsWithoutAStartOrIdGetNoEntry();
    void ticketLinkOnlyWhenTheLinkPathWouldOpenIt_data();
    void ticketLinkOnlyWhenTheLinkPathWouldOpenIt();
    void onlyFilesInStorageAreOpened_data();
    void onlyFilesInStorageAreOpened();
};

namespace {

// A show at a venue in a time zone with daylight saving, as the shows feed holds it.
QVariantMap record(const QString &id, const QString &wallClock, qint64 startDate)
{
    // The values are picked for what they contain: the venue name has a semicolon and a comma and
    // the link has a comma, so escaping and unescaping both get work. There is no zip, so a
    // location made from this record must have no line for it. The start goes in twice, as seconds
    // since the epoch and as wall-clock text.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("startDate"), startDate},
            {QStringLiteral("startDateString"), wallClock},
            {QStringLiteral("purchaseTicketsLink"),
             QStringLiteral("http://tickets.example/shows/%1?seat=a,b").arg(id)},
            {QStringLiteral("venue"),
             QVariantMap {{QStringLiteral("name"), QStringLiteral("The Lantern Room; Bar, Hall")},
                          {QStringLiteral("address"), QStringLiteral("88 Embarcadero Lane")},
                          {QStringLiteral("city"), QStringLiteral("San Francisco")},
                          {QStringLiteral("state"), QStringLiteral("CA")},
                          {QStringLiteral("phone"), QStringLiteral("(415) 555-0178")}}}};
}

} // namespace

void TestShowCalendar::initTestCase()
{
    // The device's zone must not leak into the file: it is neither UTC nor the venue's.
    qputenv("TZ", "Europe/Berlin");
}

void TestShowCalendar::textIsEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::addRow("plain") << QStringLiteral("Isla at The Boathouse")
                           << QStringLiteral("Isla at The Boathouse");
    QTest::addRow("comma, semicolon") << QStringLiteral("a,b;c") << QStringLiteral("a\\,b\\;c");
    // The literal is the four characters C, colon, backslash, n, not a line break, and comes out
    // with its backslash doubled. Backslashes have to be escaped before the other characters: done
    // last, the comma in "a,b" would first become "\," and then "\\,", which reads back as a
    // backslash and a bare comma.
    QTest::addRow("backslash first") << QStringLiteral("C:\\n") << QStringLiteral("C:\\\\n");
    // All three line endings are here: LF, CR LF and a lone CR. Each becomes one escaped \n, so
    // the CR LF pair must count as a single break. The comma after Portland is escaped in the same
    // pass.
    QTest::addRow("line breaks") << QStringLiteral("1 Main St\nPortland, OR\r\n97209\r")
                                 << QStringLiteral("1 Main St\\nPortland\\, OR\\n97209\\n");
}

void TestShowCalendar::textIsEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(ShowCalendar::escapeText(text), escaped);
}

void TestShowCalendar::longLinesFoldAt75Octets()
{
    // Three-octet characters straddle every 75-octet boundary somewhere.
    const QString line = QStringLiteral("SUMMARY:") + QString(60, QChar(0x00E9))
        + QString(50, QChar(0x266B)) + QStringLiteral("end");
    // In UTF-8 the line has 8 + 60 * 2 + 50 * 3 + 3 = 281 octets. The first physical line holds up
    // to 75 of them and each later one up to 74 after its leading space, so at least four lines
    // are needed, which is what the check for more than 3 relies on.
    const QByteArray folded = ShowCalendar::fold(line);
    QVERIFY(folded.endsWith("\r\n"));
    // The final CR LF is cut off first, or the split would yield an empty last element. Splitting
    // at LF leaves the CR on every piece but the last, which is why the loop checks and removes it
    // just there; the 75 octets are counted without the line end but with the leading space.
    const QList<QByteArray> lines = folded.chopped(2).split('\n');
    QVERIFY(lines.size() > 3);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray physical = lines.at(i);
        if (i + 1 < lines.size()) {
            QVERIFY(physical.endsWith('\r'));
            physical.chop(1);
        }
        QVERIFY2(physical.size() <= 75, physical.constData());
        if (i > 0) {
            // The octet after the space must not be a UTF-8 continuation byte, whose top two bits
            // are 10. U+266B is E2 99 AB: a line that starts with E2 passes, since E2 & C0 is C0,
            // while one that starts with 99 fails, since 99 & C0 is 80.
            QVERIFY(physical.startsWith(' '));
            // No line starts inside a character.
            QVERIFY((static_cast<unsigned char>(physical.at(1)) & 0xC0) != 0x80);
        }
    }
    // Unfolding removes each CR LF together with exactly one space, so a space added or lost at a
    // fold shows up here. A short line must get its line end and nothing else.
    QCOMPARE(QString::fromUtf8(folded.chopped(2).replace("\r\n ", "")), line);
    QCOMPARE(ShowCalendar::fold(QStringLiteral("END:VEVENT")), QByteArray("END:VEVENT\r\n"));
}

void TestShowCalendar::fileParsesBackWithTheUtcStart_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("wallClock");
    QTest::addColumn<qint64>("startDate");
    QTest::addColumn<QString>("utc");
    const QTimeZone venue("America/Los_Angeles");
    // Turns venue wall-clock text into epoch seconds: midnight of that day in the venue's zone
    // plus the seconds of the time part, the last eight characters. Midnight on 2029-07-08 is
    // 07:00 UTC, and 72000 seconds later it is 03:00 UTC on the 9th. This holds on days without a
    // clock change, as the dates below are.
    const auto at = [&venue](const QString &wall) {
        return QDateTime::fromString(wall, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .date()
            .startOfDay(venue)
            .addSecs(
                QTime::fromString(wall.right(8), QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay()
                / 1000)
            .toSecsSinceEpoch();
    };
    // Summer time: seven hours behind UTC, the evening show starts after midnight UTC.
    QTest::addRow("daylight saving")
        << QStringLiteral("9104") << QStringLiteral("2029-07-08 20:00:00")
        << at(QStringLiteral("2029-07-08 20:00:00")) << QStringLiteral("2029-07-09T03:00:00+00:00");
    // In winter the venue is eight hours behind UTC, so the same 20:00 becomes 04:00 on the next
    // day. Together with the summer row this rules out a fixed offset.
    QTest::addRow("standard time")
        << QStringLiteral("9104") << QStringLiteral("2029-01-08 20:00:00")
        << at(QStringLiteral("2029-01-08 20:00:00")) << QStringLiteral("2029-01-09T04:00:00+00:00");
    // Feeds number their shows past 32 bits.
    QTest::addRow("id of 18 digits")
        << QStringLiteral("910400000000000123") << QStringLiteral("2029-07-08 20:00:00")
        << at(QStringLiteral("2029-07-08 20:00:00")) << QStringLiteral("2029-07-09T03:00:00+00:00");
}

void TestShowCalendar::fileParsesBackWithTheUtcStart()
{
    QFETCH(QString, id);
    QFETCH(QString, wallClock);
    QFETCH(qint64, startDate);
    QFETCH(QString, utc);
    QTemporaryDir storage;
    // The current time is handed in rather than read from the clock, so the entry does not depend
    // on when the test runs.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1861920000, QTimeZone::utc());
    const Show show(record(id, wallClock, startDate));
    QVERIFY(ShowCalendar::canAdd(show));
    const ShowCalendar::Entry entry = ShowCalendar::fromShow(
        show, QStringLiteral("Isla Verrin, the \\ band with a very long name that folds the line"),
        QStringLiteral("4712"), now);
    QString error;
    const QString path = ShowCalendar::write(storage.path(), id, entry, &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    // The temporary folder starts out empty, so write has to create the calendar folder itself and
    // put the file directly in it.
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(storage.path()).filePath(ShowCalendar::DIR));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Equal counts mean that each LF belongs to a CR LF pair; a single bare LF would make the
    // second count larger.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    QCOMPARE(bytes.count("BEGIN:VEVENT"), 1);

    // The Python lines start in the first column because indentation has meaning there. In the raw
    // string '\n' reaches Python as an escape, so the line breaks of the location are printed as
    // '|' and each property stays on one output line. The start is converted to UTC before
    // printing, so the test compares the instant and not its spelling in the file.
    const char *script = R"(
import sys, datetime, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
events = [c for c in cal.walk() if c.name == 'VEVENT']
e = events[0]
print(len(events))
print(e.decoded('dtstart').astimezone(datetime.timezone.utc).isoformat())
for key in ('uid', 'summary', 'location', 'url'):
    print(str(e.get(key)).replace('\n', '|'))
)";
    QProcess python;
    // Debian's own interpreter, which python3-icalendar installs into.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // Also false when the interpreter cannot be started, so a machine without it fails here. A
    // Python error, such as an icalendar module that is not installed, shows as a non-zero exit
    // code below, with the traceback as the failure message.
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList lines
        = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The parser has undone escaping and folding, so the texts must equal the plain input. The uid
    // is built from the show's id and the 4712 given to fromShow, the summary from the artist and
    // venue names joined by " at ".
    QCOMPARE(lines,
             (QStringList {QStringLiteral("1"), utc, "show-" + id + "-4712@velmora",
                           QStringLiteral("Isla Verrin, the \\ band with a very long name that "
                                          "folds the line at The Lantern Room; Bar, Hall"),
                           QStringLiteral("88 Embarcadero Lane|San Francisco, CA|(415) 555-0178"),
                           "http://tickets.example/shows/" + id + "?seat=a,b"}));
}

void TestShowCalendar::locationHasNoBlankLines_data()
{
    // The text "null" counts as no value here, and its line disappears altogether.
    // Show::fullAddress behaves differently: it leaves an empty line for a "null" address.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("location");
    QTest::addRow("address and zip") << "12 Pier Road"
                                     << "80202"
                                     << "12 Pier Road\nDenver, CO\n80202\n(303) 555-0155";
    QTest::addRow("address the feed left as null") << "null"
                                                   << "80202"
                                                   << "Denver, CO\n80202\n(303) 555-0155";
    QTest::addRow("zip the feed left as null") << "12 Pier Road"
                                               << "null"
                                               << "12 Pier Road\nDenver, CO\n(303) 555-0155";
}

void TestShowCalendar::locationHasNoBlankLines()
{
    QFETCH(QString, address);
    QFETCH(QString, zip);
    QFETCH(QString, location);
    QVariantMap r
        = record(QStringLiteral("9105"), QStringLiteral("2027-01-14 19:30:00"), 1799955000);
    // Inserting under an existing key replaces the whole venue, so nothing of the one made by
    // record remains.
    r.insert(QStringLiteral("venue"),
             QVariantMap {{QStringLiteral("name"), QStringLiteral("Copper Street Ballroom")},
                          {QStringLiteral("address"), address},
                          {QStringLiteral("city"), QStringLiteral("Denver")},
                          {QStringLiteral("state"), QStringLiteral("CO")},
                          {QStringLiteral("zip"), zip},
                          {QStringLiteral("phone"), QStringLiteral("(303) 555-0155")}});
    const ShowCalendar::Entry entry
        = ShowCalendar::fromShow(Show(r), QStringLiteral("Isla Verrin"), QStringLiteral("4712"),
                                 QDateTime::currentDateTimeUtc());
    QCOMPARE(entry.location, location);
}

void TestShowCalendar::recordsWithoutAStartOrIdGetNoEntry_data()
{
    QTest::addColumn<QVariantMap>("fields");
    QVariantMap noStart = record(QStringLiteral("9100"), {}, 0);
    noStart.remove(QStringLiteral("startDate"));
    QTest::addRow("no start") << noStart;
    QVariantMap farStart = record(QStringLiteral("9106"), {}, 0);
    // A double this large fits no 64-bit integer, so the range has to be checked before any
    // conversion.
    farStart.insert(QStringLiteral("startDate"), 1.86467e110);
    QTest::addRow("start past any date") << farStart;
    // This is the first second of the year 10000, and iCalendar dates have four digits for the
    // year. The row added above keeps its own copy of the map, so farStart can be reused.
    farStart.insert(QStringLiteral("startDate"), 253402300800.0);
    QTest::addRow("start in the year 10000") << farStart;
    // The start is an ordinary one, so the id alone must cause the refusal. The id becomes part of
    // the file name, and this one would lead out of the calendar folder.
    QTest::addRow("id that is a path") << record(QStringLiteral("../../x"), {}, 1862596800);
}

void TestShowCalendar::recordsWithoutAStartOrIdGetNoEntry()
{
    QFETCH(QVariantMap, fields);
    QTemporaryDir storage;
    const Show show(fields);
    QVERIFY(!ShowCalendar::canAdd(show));
    // The entry is made although canAdd has said no, to show that ics and write refuse by
    // themselves. Not even the calendar folder may exist afterwards, so write must decide before
    // it creates anything.
    const ShowCalendar::Entry entry = ShowCalendar::fromShow(
        show, QStringLiteral("Isla"), QStringLiteral("4712"), QDateTime::currentDateTimeUtc());
    QVERIFY(ShowCalendar::ics(entry).isEmpty());
    QString error;
    QVERIFY(ShowCalendar::write(storage.path(), show.showID(), entry, &error).isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(storage.path()).filePath(ShowCalendar::DIR)));
}

// The calendar file takes the ticket link only where a tap on it would open it.
void TestShowCalendar::ticketLinkOnlyWhenTheLinkPathWouldOpenIt_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("written");
    QTest::addRow("web address") << "https://tickets.example/9104" << true;
    QTest::addRow("no host") << "http:/etc/passwd" << false;
    QTest::addRow("empty host") << "http:///etc/passwd" << false;
    QTest::addRow("local file") << "file:///etc/passwd" << false;
    QTest::addRow("relative") << "tickets/9104" << false;
    QTest::addRow("script") << "javascript:alert(1)" << false;
    // Openable, but no web page for a calendar's URL field.
    QTest::addRow("mail") << "mailto:box@tickets.example" << false;
    QTest::addRow("invalid") << "http://tick ets.example/" << false;
}

void TestShowCalendar::ticketLinkOnlyWhenTheLinkPathWouldOpenIt()
{
    QFETCH(QString, link);
    QFETCH(bool, written);
    QVariantMap show
        = record(QStringLiteral("9104"), QStringLiteral("2029-07-08 20:00:00"), 1'878'000'000);
    show.insert(QStringLiteral("purchaseTicketsLink"), link);
    const ShowCalendar::Entry entry
        = ShowCalendar::fromShow(Show(show), QStringLiteral("Isla"), QStringLiteral("4712"),
                                 QDateTime::currentDateTimeUtc());
    const QByteArray ics = ShowCalendar::ics(entry);
    QVERIFY(!ics.isEmpty());
    // The line break in front ties the match to the start of a property, so "URL:" inside some
    // other text does not count.
    QCOMPARE(ics.contains("\r\nURL:"), written);
    // Holds the calendar's rule against the link path's own: a link is written when the controller
    // would open it and it starts with h, which among these rows leaves out the openable mailto
    // address.
    QCOMPARE(Controller::isOpenableUrl(QUrl(link, QUrl::StrictMode)) && link.startsWith(u'h'),
             written);
}

void TestShowCalendar::onlyFilesInStorageAreOpened_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("opened");
    QTest::addRow("calendar file") << QStringLiteral("storage/calendar/show-1.ics") << true;
    // Resolves to outside.ics, which exists, so the refusal must come from where the path leads
    // and not from a file that cannot be found. The link row is the same case by another way: its
    // name lies in storage, its target does not.
    QTest::addRow("climbing out") << QStringLiteral("storage/calendar/../../outside.ics") << false;
    QTest::addRow("outside") << QStringLiteral("outside.ics") << false;
    QTest::addRow("link to outside") << QStringLiteral("storage/calendar/link.ics") << false;
    QTest::addRow("folder") << QStringLiteral("storage/calendar") << false;
    QTest::addRow("missing") << QStringLiteral("storage/calendar/none.ics") << false;
    // "storage-other" begins with the text "storage", so comparing path prefixes without the
    // separator would let it pass.
    QTest::addRow("beside storage") << QStringLiteral("storage-other/show-1.ics") << false;
}

void TestShowCalendar::onlyFilesInStorageAreOpened()
{
    QFETCH(QString, relative);
    QFETCH(bool, opened);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("storage/calendar")));
    QVERIFY(dir.mkpath(QStringLiteral("storage-other")));
    for (const QString &name :
         {QStringLiteral("storage/calendar/show-1.ics"), QStringLiteral("outside.ics"),
          QStringLiteral("storage-other/show-1.ics")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.ics")),
                        dir.filePath(QStringLiteral("storage/calendar/link.ics"))));

    Controller controller;
    QList<QUrl> seen;
    // Takes the place of the system's opener and reports success, so a false result below must
    // come from the controller's own checks. The count of recorded addresses shows whether the
    // opener was reached at all.
    controller.setUrlOpener([&seen](const QUrl &url) {
        seen.append(url);
        return true;
    });
    QCOMPARE(
        controller.openStorageFile(dir.filePath(relative), dir.filePath(QStringLiteral("storage"))),
        opened);
    QCOMPARE(seen.size(), opened ? 1 : 0);
    if (opened) {
        QCOMPARE(seen.first().scheme(), QStringLiteral("file"));
        // Canonical paths are compared because the temporary folder may itself be reached through
        // a symbolic link, and the controller may hand over the resolved path.
        QCOMPARE(QFileInfo(seen.first().toLocalFile()).canonicalFilePath(),
                 QFileInfo(dir.filePath(relative)).canonicalFilePath());
    }
    // The browser link stays closed to local files.
    controller.link(QUrl::fromLocalFile(dir.filePath(relative)).toString());
    // The count is the same as before the call, so link has added nothing, even for the file that
    // openStorageFile accepts.
    QCOMPARE(seen.size(), opened ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestShowCalendar)
#include "tst_showcalendar.moc"
