/*
 * Tests shows from the feed record up to touches on the screen. Dates, listing, addresses and map
 * links are checked on Show alone, the order on ShowsFeed, and then rows and pages are built over
 * module files that a fixture writes. Before each test init makes a new store and stage; loadStore
 * writes the modules, loads the model and diverts navigation and opened addresses into two lists
 * that the touch tests compare. Listing is measured against the fixed NOW_MS instead of the clock.
 * Files have to be written before the model loads, and a page is built before loadContent runs.
 */
#include "ModuleFixture.h"
#include "TestSupport.h"
#include "TouchDriver.h"

#include "display/EmptyPagePlaceholder.h"
#include "display/ShowDetailsContainer.h"
#include "model/shows/Show.h"
#include "model/shows/ShowsFeed.h"
#include "pages/ShowDetailsPage.h"
#include "pages/ShowsPage.h"
#include "platform/Fonts.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextLink.h"
#include "ui/GradientButton.h"
#include "ui/list/ShowsItem.h"
#include "ui/list/TextItem.h"
#include "utils/ResizeUtil.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
#include <QtTest>

#include <ctime>

namespace {
// 2033-07-04 12:00:00 UTC, a Monday.
constexpr qint64 NOW_S = 2004264000;
// The feed gives starts in seconds, while Show::visible, ShowsFeed::listed and the page's clock
// take milliseconds. Mixing up the two constants would make each show look long past or far ahead.
constexpr qint64 NOW_MS = NOW_S * 1000;
// Central Europe with its daylight saving rules, written out so no zone files are needed:
// clocks go forward on 2027-03-28 at 02:00 and back on 2027-10-31 at 03:00.
const char *const CET = "CET-1CEST,M3.5.0,M10.5.0/3";

// Has neither zip nor phone, so the address block of such a show is two lines, as in "1
// Road\nBoston, ST".
QVariantMap venue(const QString &city, const QString &name = QStringLiteral("Hall"))
{
    return {{"name", name}, {"city", city}, {"state", "ST"}, {"address", "1 Road"}};
}

// An empty venue map stands for the default venue, whose city is the id, so a show without any
// venue cannot be made here. The start text is the same whatever startDate is, which lets tests
// expect "Mon, Jul 04 9:05PM" throughout.
QVariantMap record(const QString &id, qint64 startDate, const QVariantMap &venueRecord = {})
{
    return {{"id", id},
            {"startDate", startDate},
            {"startDateString", "2033-07-04 21:05:00"},
            {"venue", venueRecord.isEmpty() ? venue(id) : venueRecord}};
}

// Switches the process to a time zone for the life of the object and puts the old one back in the
// destructor, also when a failing check returns early. The change affects the whole process, so no
// other thread may be reading the environment meanwhile.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const QByteArray &tz)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        set(tz);
    }
    ~TimeZoneScope()
    {
        if (m_had)
            set(m_old);
        else {
            // Unset and empty are different settings for TZ, so a variable that was not there is
            // removed again rather than set to an empty value. That is why m_had is kept beside
            // m_old.
            qunsetenv("TZ");
            tzset();
        }
    }

private:
    // Changing the variable is not enough: the C library may go on using the zone it has already
    // read until tzset is called, and localtime_r is not required to reread TZ.
    static void set(const QByteArray &tz)
    {
        qputenv("TZ", tz);
        tzset();
    }
    QByteArray m_old;
    bool m_had = false;
};
} // namespace

class TestShows : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it constructs the application object, the last moment at which
    // settings for the platform plugin can take effect.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    // Made anew by init for every test and every data row. Pages on the stage are built with the
    // model and controller of this store, so the store has to outlive the stage.
    std::unique_ptr<ModuleFixture> m_store;
    std::unique_ptr<Stage> m_stage;
    // Parameters of the GOTO events since init, in order. A tapped row puts its Show in here.
    QList<QVariant> m_gotoParams;
    // Addresses that reached the opener since init, as text and in order; an address that the
    // controller refuses never gets here.
    QStringList m_opened;

    // A store whose shows module names a feed holding text (none when text is null).
    Model *loadStore(const QByteArray &feed, bool feedPath = true)
    {
        m_store->writeModule(QStringLiteral("QXApp"),
                             {{"backgroundColor", "(0,0,0,1)"},
                              {"textColor", "(255,255,255,1)"},
                              {"subTextColor", "(200,200,200,1)"},
                              {"tableTitleTextColor", "(255,255,255,1)"},
                              {"tableSubTextColor", "(180,180,180,1)"},
                              {"tableSeparatorColor", "(60,60,60,1)"},
                              {"tableLargeFontSize", 16},
                              {"tableMediumFontSize", 14},
                              {"tableSmallFontSize", 12},
                              {"mediumFontSize", 14},
                              {"smallFontSize", 12}});
        QVariantMap shows {{"navigationBarTitle", "Shows"}};
        // Leaving the path out is a case of its own: with no feed named the page says that there
        // are no shows, while a named feed whose file does not exist shows neither rows nor that
        // message.
        if (feedPath)
            shows.insert("showsFeedPath", "qxconfig:///QXShowsFeed.json");
        m_store->writeModule(QStringLiteral("QXShows"), shows);
        // Null and empty differ here: null writes no file, while an empty but non-null array would
        // create a file without content. The QFile closes at the end of the block, so the bytes
        // are on disk before load runs.
        if (!feed.isNull()) {
            QFile file(m_store->settings().installDir + "/assets/QXShowsFeed.json");
            if (!file.open(QIODevice::WriteOnly))
                return nullptr;
            file.write(feed);
        }
        // Failures are reported as nullptr because QVERIFY returns without a value and cannot be
        // used in a function like this. Callers check the pointer before going on.
        Model *model = m_store->load();
        if (!model)
            return nullptr;
        Controller *controller = m_store->controller();
        controller->listen<GotoEvent>(GotoEvent::GOTO, this,
                                      [this](GotoEvent &e) { m_gotoParams << e.params; });
        controller->setUrlOpener([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
        return model;
    }

    // Builds the feed's own form, in which the id is part of the key, as in "QXShow[7]", and not a
    // field of the body. QJsonObject keeps its keys sorted, so the order of the list is lost:
    // records 9, 7, 8 are written as 7, 8, 9. Two records with one id would leave just the later
    // one.
    static QByteArray feedOf(const QList<QVariantMap> &records)
    {
        QJsonObject feed {{"isArray", 1}};
        for (const QVariantMap &r : records) {
            QVariantMap body = r;
            body.remove("id");
            feed.insert("QXShow[" + r.value("id").toString() + "]",
                        QJsonObject::fromVariantMap(body));
        }
        return QJsonDocument(feed).toJson();
    }

    ShowsPage *loadPage(const QByteArray &feed, bool feedPath = true)
    {
        Model *model = loadStore(feed, feedPath);
        if (!model)
            return nullptr;
        // The last argument is the page's clock, pinned to NOW_MS so that the same shows count as
        // past on any day. The page exists before loadContent starts, so it is there when the
        // content is announced.
        auto *page = new ShowsPage(model, m_store->controller(), QStringLiteral("shows"), 0,
                                   [] { return NOW_MS; });
        m_stage->root()->addChild(page);
        page->setVisible(true);
        if (!m_store->loadContent())
            return nullptr;
        return page;
    }

    static QList<ShowsItem *> rows(const ScrollablePage *page)
    {
        // Takes just the ShowsItem children, in child order, and skips whatever else the scroll
        // area holds, so tests can index shows from 0.
        QList<ShowsItem *> items;
        for (View *child : page->scrollArea()->children()) {
            if (auto *item = qobject_cast<ShowsItem *>(child))
                items << item;
        }
        return items;
    }

    static QStringList ids(const ScrollablePage *page)
    {
        QStringList list;
        for (const ShowsItem *item : rows(page))
            list << item->show().showID();
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any view is built and equal to the size of the stage made in init, so scaling
        // and layout work with the same screen.
        ResizeUtil::setScreenSize(QSize(480, 800));
        // The fonts are read once per process on a worker, which reads the environment: done
        // here, before a test changes TZ, or the two race and the worker can crash.
        QThreadPool fonts;
        Fonts::preload(&fonts);
        fonts.waitForDone();
    }

    void init()
    {
        // Qt Test uses one TestShows object for all tests, so these lists would otherwise carry
        // over from the test before.
        m_gotoParams.clear();
        m_opened.clear();
        m_store = std::make_unique<ModuleFixture>();
        m_stage = std::make_unique<Stage>(QSize(480, 800));
        m_stage->show();
    }

    void cleanup()
    {
        // The stage goes first because its pages still refer to the model and controller that the
        // store owns.
        m_stage.reset();
        m_store.reset();
        // dateText changes the default locale. Resetting it here works even when that test fails,
        // since cleanup still runs then, whereas a line at the end of the test would be skipped.
        QLocale::setDefault(QLocale::c());
    }

    void dateText_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected");

        QTest::addRow("evening") << QByteArray("UTC") << "C"
                                 << "2033-07-04 21:05:00"
                                 << "Mon, Jul 04 9:05PM";
        // The hour is taken modulo 12 without turning 0 into 12, so 12:30 reads 0:30PM and 00:15
        // reads 0:15AM.
        QTest::addRow("half past noon") << QByteArray("UTC") << "C"
                                        << "2033-07-04 12:30:00"
                                        << "Mon, Jul 04 0:30PM";
        QTest::addRow("after midnight") << QByteArray("UTC") << "C"
                                        << "2033-07-04 00:15:00"
                                        << "Mon, Jul 04 0:15AM";
        QTest::addRow("morning") << QByteArray("UTC") << "C"
                                 << "2033-12-25 09:00:00"
                                 << "Sun, Dec 25 9:00AM";
        // The date is searched for within the text, so words before and after it do no harm.
        QTest::addRow("inside other text") << QByteArray("UTC") << "C"
                                           << "starts 2033-12-25 23:59:00 local"
                                           << "Sun, Dec 25 11:59PM";
        // Day and month names and AM/PM stay English whatever the default locale is; the Japanese
        // row checks the same.
        QTest::addRow("German desktop") << QByteArray("UTC") << "de_DE"
                                        << "2033-07-04 12:30:00"
                                        << "Mon, Jul 04 0:30PM";
        QTest::addRow("Japanese desktop") << QByteArray("UTC") << "ja_JP"
                                          << "2033-07-04 21:05:00"
                                          << "Mon, Jul 04 9:05PM";
        // The text is already the venue's wall clock, so the zone of the device must not shift it:
        // 21:05 stays 9:05PM.
        QTest::addRow("far from UTC") << QByteArray("America/New_York") << "C"
                                      << "2033-07-04 21:05:00"
                                      << "Mon, Jul 04 9:05PM";
        // The sign in a POSIX zone is reversed, so CET-1 is one hour ahead of UTC. M3.5.0 is the
        // last Sunday of March and M10.5.0/3 the last Sunday of October at 3. The day before a
        // change is tested too, because an offset taken from the wrong day would move the time by
        // an hour.
        QTest::addRow("day before clocks go forward") << QByteArray(CET) << "de_DE"
                                                      << "2027-03-27 21:05:00"
                                                      << "Sat, Mar 27 9:05PM";
        QTest::addRow("before clocks go forward") << QByteArray(CET) << "C"
                                                  << "2027-03-28 01:30:00"
                                                  << "Sun, Mar 28 1:30AM";
        // 02:30 does not exist on this day. Read with the offset from before the change it is
        // 01:30 UTC, which is 03:30 on the clocks that have gone forward.
        QTest::addRow("inside the skipped hour") << QByteArray(CET) << "C"
                                                 << "2027-03-28 02:30:00"
                                                 << "Sun, Mar 28 3:30AM";
        QTest::addRow("after clocks go forward") << QByteArray(CET) << "C"
                                                 << "2027-03-28 21:05:00"
                                                 << "Sun, Mar 28 9:05PM";
        QTest::addRow("before clocks go back") << QByteArray(CET) << "C"
                                               << "2027-10-31 00:45:00"
                                               << "Sun, Oct 31 0:45AM";
        QTest::addRow("after clocks go back") << QByteArray(CET) << "C"
                                              << "2027-10-31 12:00:00"
                                              << "Sun, Oct 31 0:00PM";
        // With a T between date and time the pattern does not match, and the result is an empty
        // string, not the raw text.
        QTest::addRow("no date pattern") << QByteArray("UTC") << "C"
                                         << "2033-07-04T21:05:00"
                                         << "";
        // This one does match the pattern, but February has no 30th. It must give nothing rather
        // than roll over into March.
        QTest::addRow("no such day") << QByteArray("UTC") << "C"
                                     << "2033-02-30 10:00:00"
                                     << "";
    }

    void dateText()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, locale);
        QFETCH(QString, start);
        QFETCH(QString, expected);
        // Has to stay alive until both comparisons are done, since the formatting looks up the
        // local zone while it runs.
        const TimeZoneScope zone(tz);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Show::formatStartDate(start), expected);
        QCOMPARE(Show(QVariantMap {{"startDateString", start}}).date(), expected);
    }

    void listingRule_data()
    {
        QTest::addColumn<QVariant>("startDate");
        QTest::addColumn<bool>("listed");
        // A show stays listed for two hours after its start, with the limit itself excluded: 119
        // minutes ago is in, exactly 120 minutes is out.
        QTest::addRow("started 1 h 59 min ago") << QVariant(NOW_S - 119 * 60) << true;
        QTest::addRow("started exactly 2 h ago") << QVariant(NOW_S - 120 * 60) << false;
        QTest::addRow("started 2 h 1 min ago") << QVariant(NOW_S - 121 * 60) << false;
        QTest::addRow("in a year") << QVariant(NOW_S + 365 * 86400) << true;
        // Half a second inside the limit. Cut to whole seconds, the start would be NOW_S - 7200,
        // exactly two hours ago, and the show would vanish, so the fraction has to be kept.
        QTest::addRow("fractional seconds") << QVariant(NOW_S - 7199.5) << true;
        // A start given as text is not accepted, even when it reads as a number. Map coordinates
        // are treated differently; mapLink takes numeric texts.
        QTest::addRow("numeric text") << QVariant(QString::number(NOW_S)) << false;
        QTest::addRow("absent") << QVariant() << false;
    }

    void listingRule()
    {
        QFETCH(QVariant, startDate);
        QFETCH(bool, listed);
        QVariantMap r;
        // An invalid variant stands for a record without the key, which is not the same as a key
        // with an empty value.
        if (startDate.isValid())
            r.insert("startDate", startDate);
        QCOMPARE(Show(r).visible(NOW_MS), listed);
    }

    void fullAddress_data()
    {
        QTest::addColumn<QVariantMap>("venue");
        QTest::addColumn<QString>("block");
        QTest::addRow("everything") << QVariantMap {{"address", "1 Road"},
                                                    {"city", "Leeds"},
                                                    {"state", "WY"},
                                                    {"zip", "LS1"},
                                                    {"phone", "555"}}
                                    << "1 Road\nLeeds, WY\nLS1\n555";
        // An address of "null" is blanked but its line remains, so the block starts with a line
        // break. A zip that is not in the record at all adds no line.
        QTest::addRow("null address, no zip") << QVariantMap {{"address", "null"},
                                                              {"city", "Miami"},
                                                              {"state", "FL"},
                                                              {"phone", "(305) 555-0100"}}
                                              << "\nMiami, FL\n(305) 555-0100";
        // One line break follows the state although two more fields are in the record: the blanked
        // zip leaves its empty line and the empty phone adds none.
        QTest::addRow("null zip keeps its line") << QVariantMap {{"address", "1 Road"},
                                                                 {"city", "Halifax"},
                                                                 {"state", "NS"},
                                                                 {"zip", "null"},
                                                                 {"phone", ""}}
                                                 << "1 Road\nHalifax, NS\n";
        QTest::addRow("missing phone") << QVariantMap {{"address", "1 Road"},
                                                       {"city", "Boston"},
                                                       {"state", "MA"},
                                                       {"zip", "02110"}}
                                       << "1 Road\nBoston, MA\n02110";
        // Even an empty venue yields the line break and the ", " between city and state. The place
        // line of a ShowsItem does not do this; it drops the comma when one side is absent.
        QTest::addRow("nothing") << QVariantMap() << "\n, ";
    }

    void fullAddress()
    {
        QFETCH(QVariantMap, venue);
        QFETCH(QString, block);
        QCOMPARE(Show(QVariantMap {{"venue", venue}}).fullAddress(), block);
    }

    void mapLink_data()
    {
        QTest::addColumn<QVariant>("latitude");
        QTest::addColumn<QVariant>("longitude");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("link");
        // The numbers appear in their shortest form, without padding zeros, and the plus sign
        // after the comma is an encoded space.
        QTest::addRow("shortest numbers") << QVariant(40.7128) << QVariant(-74.006) << "maps.test"
                                          << "http://maps.test/maps?q=40.7128,+-74.006";
        QTest::addRow("numeric texts")
            << QVariant("42.3601") << QVariant("-71.0589") << "127.0.0.1:8080"
            << "http://127.0.0.1:8080/maps?q=42.3601,+-71.0589";
        // Small numbers must be written out in full; a general number format would give 1e-05
        // here. Whole numbers get no decimal point.
        QTest::addRow("small and whole") << QVariant(0.00001) << QVariant(100) << "maps.test"
                                         << "http://maps.test/maps?q=0.00001,+100";
        QTest::addRow("TLS host") << QVariant(1.5) << QVariant(2.25) << "https://maps.test"
                                  << "https://maps.test/maps?q=1.5,+2.25";
        // Zero counts as "no coordinate", as an integer here and as a double in the next row, and
        // one such value is enough to drop the link.
        QTest::addRow("latitude 0") << QVariant(0) << QVariant(-74.006) << "maps.test"
                                    << "";
        QTest::addRow("longitude 0") << QVariant(40.7) << QVariant(0.0) << "maps.test"
                                     << "";
        QTest::addRow("not a number") << QVariant("north") << QVariant(3) << "maps.test"
                                      << "";
        QTest::addRow("absent") << QVariant() << QVariant() << "maps.test"
                                << "";
    }

    void mapLink()
    {
        QFETCH(QVariant, latitude);
        QFETCH(QVariant, longitude);
        QFETCH(QString, host);
        QFETCH(QString, link);
        QVariantMap r;
        if (latitude.isValid())
            r.insert("latitude", latitude);
        if (longitude.isValid())
            r.insert("longitude", longitude);
        QCOMPARE(Show(r).mapLink(host), link);
    }

    void feedOrder()
    {
        // The start texts disagree with the start times: only the times decide.
        QVariantMap late = record("3", NOW_S + 3 * 86400);
        late.insert("startDateString", "2033-07-01 10:00:00");
        // Show 1 started an hour ago and is still within the two hours, so it comes first. The one
        // from three days ago and the record without a start must both drop out.
        const QVariantList records {late, record("1", NOW_S - 3600),
                                    record("past", NOW_S - 3 * 86400), record("2", NOW_S + 86400),
                                    QVariantMap {{"id", "none"}}};
        QStringList listed;
        for (const Show &show : ShowsFeed::listed(records, NOW_MS))
            listed << show.showID();
        QCOMPARE(listed, QStringList({"1", "2", "3"}));
    }

    // A feed long enough to be made into shows in pieces comes out as one list: by start,
    // equal starts in file order, past shows and those without a start left out.
    void longFeedOrder()
    {
        QVariantList records;
        QList<std::pair<qint64, QString>> expected;
        // A start of "soon" on each 97th record must be skipped without disturbing its neighbours.
        // For the others i / 3 gives three ids one start: 3, 4 and 5 are all 1999 minutes ahead.
        // The last, 1299, is still 1567 minutes ahead, so apart from every tenth show none of them
        // is past.
        for (int i = 0; i < 1300; ++i) {
            const QString id = QString::number(i);
            if (i % 97 == 0) {
                records << QVariantMap {{"id", id}, {"startDate", "soon"}};
                continue;
            }
            // Descending in blocks of three equal starts; every tenth show long past.
            const qint64 start = i % 10 == 0 ? NOW_S - 86400 : NOW_S + (2000 - i / 3) * 60;
            records << record(id, start);
            if (i % 10 != 0)
                expected << std::pair {start, id};
        }
        // The sort has to be stable and compare the start alone. Ids 9 and 11 share a start and
        // must stay in that order; comparing whole pairs would put "11" before "9", since the ids
        // are text.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList want;
        for (const auto &[start, id] : expected)
            want << id;
        QStringList listed;
        for (const Show &show : ShowsFeed::listed(records, NOW_MS))
            listed << show.showID();
        QCOMPARE(listed, want);
    }

    void listPage_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<bool>("feedPath");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("placeholder");

        // 7000 seconds ago is inside the two hours and 8000 is not, so 7 and 9 remain, with the
        // earlier start on top.
        QTest::addRow("shows in any order") << feedOf(
            {record("9", NOW_S + 900), record("7", NOW_S - 7000), record("8", NOW_S - 8000)})
                                            << true << QStringList {"7", "9"} << false;
        QTest::addRow("shipped empty feed")
            << QByteArray(R"({"isArray":0})") << true << QStringList() << true;
        QTest::addRow("every show past")
            << feedOf({record("1", NOW_S - 86400)}) << true << QStringList() << true;
        QTest::addRow("no feed named") << QByteArray() << false << QStringList() << true;
        // A feed that cannot be read is not the same as one without shows: the list stays empty
        // but "No Shows" is not claimed. The next row expects the same when the file does not
        // exist.
        QTest::addRow("feed not JSON")
            << QByteArray("{\"QXShow[1]\": {") << true << QStringList() << false;
        QTest::addRow("feed file missing") << QByteArray() << true << QStringList() << false;
    }

    void listPage()
    {
        QFETCH(QByteArray, feed);
        QFETCH(bool, feedPath);
        QFETCH(QStringList, rows);
        QFETCH(bool, placeholder);
        // loadStore tells null from empty, so an empty value is turned into a null one here to
        // make sure that no feed file is written.
        ShowsPage *page = loadPage(feed.isEmpty() ? QByteArray() : feed, feedPath);
        QVERIFY(page);
        QCOMPARE(ids(page), rows);
        QCOMPARE(page->placeholder()->isVisible(), placeholder);
        if (placeholder)
            QCOMPARE(page->placeholder()->firstLine()->text(), QStringLiteral("No Shows"));
    }

    // The rows are there when "contentLoaded" is announced, also when the stored feed was
    // replaced after the page had started reading it (as a download of a changed feed does).
    void listedBeforeContentLoaded_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addRow("feed as stored") << false;
        QTest::addRow("feed replaced meanwhile") << true;
    }

    void listedBeforeContentLoaded()
    {
        QFETCH(bool, replaced);
        Model *model = loadStore(feedOf({record("1", NOW_S + 60), record("2", NOW_S + 120)}));
        QVERIFY(model);
        // Built by hand instead of through loadPage, because the feed has to be replaced between
        // making the page and loading the content.
        auto *page = new ShowsPage(model, m_store->controller(), QStringLiteral("shows"), 0,
                                   [] { return NOW_MS; });
        m_stage->root()->addChild(page);
        if (replaced) {
            // Long enough for the page's early read to have taken the old bytes.
            QTest::qWait(100);
            // Written to the place the page's feed address resolves to, and closed at the end of
            // this block, before loadContent. The new feed has id 3 alone, so a row left from the
            // early read would be noticed.
            QFile file(model->localURL(QStringLiteral("qxconfig:///QXShowsFeed.json")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(feedOf({record("3", NOW_S + 60)}));
        }
        QStringList atContentLoaded;
        // The ids are taken inside the listener, at the moment of the announcement. Looking after
        // loadContent has returned would also pass if the rows had arrived too late.
        m_store->controller()->listenOnce(Model::CONTENT_LOADED, this,
                                          [&](Event &) { atContentLoaded = ids(page); });
        QVERIFY(m_store->loadContent());
        const QStringList expected = replaced ? QStringList {"3"} : QStringList {"1", "2"};
        QCOMPARE(atContentLoaded, expected);
    }

    void rowLines_data()
    {
        QTest::addColumn<QVariantMap>("venue");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("date");
        QTest::addRow("complete") << QVariantMap {{"city", "Portland"},
                                                  {"state", "OR"},
                                                  {"name", "The Boathouse"}}
                                  << "2033-07-04 21:05:00"
                                  << "Portland, OR"
                                  << "Mon, Jul 04 9:05PM";
        // With just one of city and state the comma goes as well: "Portland", not "Portland, ".
        QTest::addRow("no state") << QVariantMap {{"city", "Portland"}, {"name", "Hall"}}
                                  << "2033-07-04 21:05:00"
                                  << "Portland"
                                  << "Mon, Jul 04 9:05PM";
        QTest::addRow("no city") << QVariantMap {{"state", "OR"}, {"name", "Hall"}}
                                 << "2033-07-04 21:05:00"
                                 << "OR"
                                 << "Mon, Jul 04 9:05PM";
        QTest::addRow("no date") << QVariantMap {{"city", "Portland"},
                                                 {"state", "OR"},
                                                 {"name", "Hall"}}
                                 << "soon"
                                 << "Portland, OR"
                                 << "";
    }

    void rowLines()
    {
        QFETCH(QVariantMap, venue);
        QFETCH(QString, start);
        QFETCH(QString, place);
        QFETCH(QString, date);
        Model *model = loadStore(QByteArray());
        QVERIFY(model);
        QVariantMap r = record("1", NOW_S, venue);
        r.insert("startDateString", start);
        ShowsItem item {Show(r), model, m_store->controller()};
        QCOMPARE(item.placeField()->text(), place);
        QCOMPARE(item.venueField()->text(), venue.value("name").toString());
        // Each line starts exactly where the one above ends, so a text that grows taller pushes
        // the following lines down.
        QCOMPARE(item.venueField()->y(), item.placeField()->y() + item.placeField()->height());
        // Without a readable date there is no date field at all, rather than an empty one, so code
        // that uses dateField has to check for null.
        QCOMPARE(item.dateField() != nullptr, !date.isEmpty());
        if (item.dateField()) {
            QCOMPARE(item.dateField()->text(), date);
            QCOMPARE(item.dateField()->y(), item.venueField()->y() + item.venueField()->height());
        }
        QVERIFY(item.arrow());
    }

    void rowOpensDetails()
    {
        ShowsPage *page = loadPage(feedOf({record("5", NOW_S + 3600), record("6", NOW_S + 7200)}));
        QVERIFY(page);
        const QList<ShowsItem *> items = rows(page);
        QCOMPARE(items.size(), 2);
        // TouchDriver takes scene coordinates, so a point halfway down the second row is mapped
        // from the row's own. The second row is used so that a page that always opens its first
        // show would fail.
        const QPointF centre = items.at(1)->mapToScene(QPointF(100, items.at(1)->height() / 2));
        TouchDriver touch(m_stage.get());
        touch.press(centre);
        touch.release(centre);
        QCOMPARE(m_gotoParams.size(), 1);
        QVERIFY(m_gotoParams.first().canConvert<Show>());
        QCOMPARE(m_gotoParams.first().value<Show>().showID(), QStringLiteral("6"));
    }

    void detailRows_data()
    {
        QTest::addColumn<QVariantMap>("extra");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("description");
        const QVariantMap all {{"latitude", 40.7128},
                               {"longitude", -74.006},
                               {"purchaseTicketsLink", "http://tickets.test/1"},
                               {"description", "<p>Two <b>sets</b>.</p>"},
                               {"venueUrl", "http://venue.test/"}};
        QTest::addRow("everything")
            << all << QStringList {"Show Map", "Website", "Add to Calendar"} << true << true;
        QVariantMap noMap = all;
        // A latitude of 0 gives no map link, and then the "Show Map" row is left out rather than
        // shown without effect.
        noMap.insert("latitude", 0);
        QTest::addRow("at latitude 0")
            << noMap << QStringList {"Website", "Add to Calendar"} << true << true;
        QVariantMap bare = all;
        // Taking away longitude alone is enough to lose the map row. "Add to Calendar" remains,
        // because it depends on the start and not on the optional fields.
        for (const char *key : {"purchaseTicketsLink", "description", "venueUrl", "longitude"})
            bare.remove(key);
        QTest::addRow("nothing optional")
            << bare << QStringList {"Add to Calendar"} << false << false;
        QVariantMap noStart = bare;
        noStart.insert("startDate", "soon");
        QTest::addRow("no numeric start") << noStart << QStringList() << false << false;
    }

    void detailRows()
    {
        QFETCH(QVariantMap, extra);
        QFETCH(QStringList, rows);
        QFETCH(bool, button);
        QFETCH(bool, description);
        Model *model = loadStore(QByteArray());
        QVERIFY(model);
        QVariantMap v = venue("Boston");
        // venueUrl is a key of this test's own: it belongs to the venue and is moved there. take
        // also removes it, so that the insert below adds nothing but fields of the show; that
        // insert replaces existing keys, which is how "soon" overrides the numeric start.
        if (extra.contains("venueUrl"))
            v.insert("url", extra.take("venueUrl"));
        QVariantMap r = record("1", NOW_S, v);
        r.insert(extra);
        ShowDetailsContainer container(Show(r), model, m_store->controller());

        const QList<View *> items = container.listItems();
        QCOMPARE(items.first(), container.informationRow());
        QStringList titles;
        // The information row is first in every case, so the titles are read from the second item
        // on.
        for (View *item : items.mid(1))
            titles << qobject_cast<TextItem *>(item)->titleField()->text();
        QCOMPARE(titles, rows);
        QCOMPARE(container.ticketButton() != nullptr, button);
        QCOMPARE(container.descriptionField() != nullptr, description);
        // The date line comes from startDateString, so it is there even when startDate is not a
        // number and the calendar row is left out.
        QCOMPARE(container.dateField()->text(), QStringLiteral("Mon, Jul 04 9:05PM"));
        QCOMPARE(container.addressField()->text(), QStringLiteral("1 Road\nBoston, ST"));
        if (description)
            QCOMPARE(container.descriptionField()->text(), QStringLiteral("Two sets."));
        if (button) {
            // Centred under the text, inside the row's frame.
            const GradientButton *b = container.ticketButton();
            QVERIFY(b->y() > container.addressField()->y());
            // The row's border has to lie at or below the bottom of the button, so the row must
            // count the button in its height.
            QVERIFY(container.informationRow()->border()->y() >= b->y() + b->height());
            // Its label stays on one line inside the face.
            QVERIFY(b->label->height() < b->height());
        }
    }

    void detailsReused()
    {
        Model *model = loadStore(QByteArray());
        QVERIFY(model);
        ShowDetailsPage page(model, m_store->controller(), QStringLiteral("showDetails"));
        QVariantMap first = record("1", NOW_S);
        first.insert("latitude", 1.5);
        first.insert("longitude", 2.5);
        QVariantMap v = venue("Boston");
        v.insert("url", "http://venue.test/");
        first.insert("venue", v);

        page.inject(QVariant::fromValue(Show(first)));
        ShowDetailsContainer *container = page.current();
        QVERIFY(container);
        const QList<View *> shown = container->listItems();
        // The information row, the map, the website and the calendar: this record has all that is
        // needed for each of them.
        QCOMPARE(shown.size(), 4);
        // The first child of the scroll area is not one of the list's items, so the comparison
        // skips it.
        QCOMPARE(page.scrollArea()->children().mid(1), shown);
        // In list order, each below the one before.
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown.at(i)->y() >= shown.at(i - 1)->y() + shown.at(i - 1)->height());

        page.inject(QVariant::fromValue(Show(record("2", NOW_S))));
        QVERIFY(page.current() != container);
        // Objects given to deleteLater go away when this event is delivered, and the test does not
        // return to the event loop on its own. Without the call a container due for deletion would
        // still be alive and the comparisons below would prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        page.inject(QVariant::fromValue(Show(first)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page.current(), container);
        // The same pointers mean that the views were kept and not rebuilt, and the scroll area
        // must hold exactly these again, with nothing left from the second show.
        QCOMPARE(page.current()->listItems(), shown);
        QCOMPARE(page.scrollArea()->children().mid(1), shown);
    }

    void detailLinks()
    {
        Model *model = loadStore(QByteArray());
        QVERIFY(model);
        QVariantMap r = record("1", NOW_S);
        r.insert("latitude", 40.7128);
        r.insert("longitude", -74.006);
        r.insert("purchaseTicketsLink", "http://tickets.test/1");
        QVariantMap v = venue("Boston");
        v.insert("url", "http://venue.test/");
        r.insert("venue", v);
        auto *page
            = new ShowDetailsPage(model, m_store->controller(), QStringLiteral("showDetails"));
        m_stage->root()->addChild(page);
        page->setVisible(true);
        page->inject(QVariant::fromValue(Show(r)));
        const QList<View *> items = page->current()->listItems();
        TouchDriver touch(m_stage.get());
        // The centre is mapped to the scene at the moment of each tap, so a view is still hit
        // after the list has scrolled.
        const auto tap = [&touch](const View *view) {
            const QPointF at = view->mapToScene(view->boundingRect().center());
            touch.press(at);
            touch.release(at);
        };

        // With this record the items are 0 information, 1 map, 2 website and 3 calendar. Adding a
        // row in front of one of them shifts these indexes.
        tap(items.at(1));
        tap(items.at(2));
        const QString host = Settings::serviceBaseUrl(model->settings().mapsHost);
        QCOMPARE(m_opened, QStringList({host + "/maps?q=40.7128,+-74.006", "http://venue.test/"}));

        // The calendar row hands over the file it wrote into storage.
        m_opened.clear();
        tap(items.at(3));
        // canonicalFilePath is empty for a file that does not exist, so the check below also
        // proves that the tap wrote it. The path is resolved because the controller may hand over
        // the resolved one.
        const QString calendar
            = QFileInfo(model->storage().storageDir() + "/calendar/show-1.ics").canonicalFilePath();
        QVERIFY(!calendar.isEmpty());
        QCOMPARE(m_opened, QStringList {QUrl::fromLocalFile(calendar).toString()});
        QFile ics(calendar);
        QVERIFY(ics.open(QIODevice::ReadOnly));
        // A line break on both sides means the link fills its property line completely, neither
        // folded nor followed by anything.
        QVERIFY(ics.readAll().contains("\r\nURL:http://tickets.test/1\r\n"));

        m_opened.clear();
        const GradientButton *button = page->current()->ticketButton();
        tap(button);
        QCOMPARE(m_opened, QStringList {"http://tickets.test/1"});
        // A drag that scrolls the list does not buy tickets.
        m_opened.clear();
        const QPointF at = button->mapToScene(button->boundingRect().center());
        touch.drag(at, {6, 6, 6});
        // The information row is no link itself, so a tap on it must leave the list as empty as
        // the drag did.
        tap(items.at(0));
        QCOMPARE(m_opened, QStringList());
    }

    // The links of a description stand out from its text: underlined, where the text is not.
    void descriptionLinksUnderlined()
    {
        Model *model = loadStore(QByteArray());
        QVERIFY(model);
        QVariantMap r = record("1", NOW_S);
        r.insert(
            "description",
            QStringLiteral("<p>Seated show. <a href=\"http://vip.test/\">Passes</a> here.</p>"));
        ShowDetailsContainer container(Show(r), model, m_store->controller());
        TextField *field = container.descriptionField();
        QVERIFY(field);
        QStringList underlined;
        QStringList plain;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
            // A fragment is a run of text with one character format, so a link and the text around
            // it come as separate pieces that can be sorted by their underline.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment part = it.fragment();
                (part.charFormat().fontUnderline() ? underlined : plain) << part.text();
            }
        }
        // An exact match also rules out that the spaces beside the link are underlined. That is
        // why two spaces meet in the plain text: one from before the link and one from after it.
        QCOMPARE(underlined, QStringList {QStringLiteral("Passes")});
        QCOMPARE(plain.join(QString()), QStringLiteral("Seated show.  here."));
    }

    // A link in the description opens through the application's link path. Each link takes the
    // touches of a fingertip's area around it, over the text beside it; where two links' areas
    // meet the nearer one takes the touch. A drag, a touch away from every link or an address
    // the link path refuses opens nothing.
    void descriptionLinks_data()
    {
        QTest::addColumn<QString>("first");
        // These texts are keys of the places table in the test. A misspelt one would not be
        // reported: QHash::value would return the point (0, 0) for it.
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<QStringList>("opened");
        const QString map = QStringLiteral("http://map.test/");
        const QString faq = QStringLiteral("http://faq.test/");
        QTest::addRow("on the first") << map << "first" << false << QStringList {map};
        QTest::addRow("on the second") << map << "second" << false << QStringList {faq};
        QTest::addRow("above the first, within reach")
            << map << "above the first" << false << QStringList {map};
        QTest::addRow("between them, nearer the first")
            << map << "nearer the first" << false << QStringList {map};
        QTest::addRow("between them, nearer the second")
            << map << "nearer the second" << false << QStringList {faq};
        QTest::addRow("on the text, out of reach") << map << "far" << false << QStringList {};
        QTest::addRow("a drag across the first") << map << "first" << true << QStringList {};
        // The address still makes a link that can be touched; the refusal comes later, on the way
        // to the opener.
        QTest::addRow("refused address") << "file:///etc/passwd"
                                         << "first" << false << QStringList {};
    }
    void descriptionLinks()
    {
        QFETCH(QString, first);
        QFETCH(QString, place);
        QFETCH(bool, drag);
        QFETCH(QStringList, opened);
        Model *model = loadStore(QByteArray());
        QVERIFY(model);
        QVariantMap r = record("1", NOW_S);
        r.insert(
            "description",
            QStringLiteral("<p>Doors at eight; parking and more in the notes <a href=\"%1\">1</a>,"
                           " <a href=\"http://faq.test/\">2</a> below.</p>")
                .arg(first));
        auto *page
            = new ShowDetailsPage(model, m_store->controller(), QStringLiteral("showDetails"));
        m_stage->root()->addChild(page);
        page->setVisible(true);
        page->inject(QVariant::fromValue(Show(r)));
        TextField *field = page->current()->descriptionField();
        QVERIFY(field);
        // Links are listed in the order of the text, and the refused address is among them.
        QCOMPARE(field->links(), QStringList({first, "http://faq.test/"}));
        const QList<TextLink *> links = field->linkViews();
        // Two links smaller than a fingertip, a little apart on one line, below a line of text.
        const QRectF fieldBox = field->mapRectToScene(field->bounds());
        const QRectF mapBox = links.at(0)->mapRectToScene(links.at(0)->bounds());
        const QRectF faqBox = links.at(1)->mapRectToScene(links.at(1)->bounds());
        // The rows rest on this layout, so it is checked first. Were the links as large as a
        // fingertip, their touch areas would need no margin and a touch beside them would show
        // nothing; were they on different lines, "between them" would have no meaning.
        QVERIFY(mapBox.width() < View::MIN_TOUCH_SIDE && mapBox.height() < View::MIN_TOUCH_SIDE);
        QCOMPARE(mapBox.top(), faqBox.top());
        const qreal middle = mapBox.center().y();
        // All points are in scene coordinates. "above the first" lies 8 over the link's box, where
        // just the enlarged area can catch it. The two "nearer" points are 3 from their own link,
        // so the gap between the links must be wider than 6 for the names to be right.
        const QHash<QString, QPointF> places {
            {"first", mapBox.center()},
            {"second", faqBox.center()},
            {"above the first", {mapBox.center().x(), mapBox.top() - 8}},
            {"nearer the first", {mapBox.right() + 3, middle}},
            {"nearer the second", {faqBox.left() - 3, middle}},
            {"far", {fieldBox.center().x(), fieldBox.top() + 6}},
        };
        const QPointF at = places.value(place);
        // Both areas must contain the point, or the row would pass without any choice between the
        // two links having been made.
        if (place.startsWith(QLatin1String("nearer")))
            QVERIFY(links.at(0)->touchArea().contains(at) && links.at(1)->touchArea().contains(at));
        QVERIFY(!links.at(0)->touchArea().contains(places.value("far"))
                && !links.at(1)->touchArea().contains(places.value("far")));
        QVERIFY(!mapBox.contains(places.value("above the first")));

        TouchDriver touch(m_stage.get());
        if (drag) {
            // The drag starts on the link itself, so what keeps it from opening is the movement
            // and not the place.
            touch.drag(at, {0, 30, 30});
        } else {
            touch.press(at);
            touch.release(at);
        }
        QCOMPARE(m_opened, opened);
    }
};

// Builds a GUI application, which the stage and its views need, after running initMain. The moc
// output is included below because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_MAIN(TestShows)
#include "tst_shows.moc"
