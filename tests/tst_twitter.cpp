/*
 * Follows a Twitter search from the query text to the tweets: the request as the server receives
 * it, the body kept in the database, the parsed tweets and the views of their pictures. Each test
 * starts with new storage, database, loaders and local server from init(), in most cases tells
 * that server what to answer, then loads a Timeline and waits for its completion. Completion comes
 * on success and on failure alike, so the tests tell them apart by the tweets, the stored text and
 * the number of requests.
 */
#include "DemoBackend.h"
#include "FaultServer.h"
#include "ModuleFixture.h"
#include "TestSupport.h"

#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/services/twitter/TwitterSearchRequest.h"
#include "model/services/twitter/TwitterSearchService.h"
#include "model/twitter/Timeline.h"
#include "model/twitter/TimelineCollection.h"
#include "model/twitter/Tweet.h"
#include "model/twitter/TwitterUtils.h"
#include "platform/LoaderQueue.h"
#include "platform/View.h"
#include "ui/list/TweetThumbnail.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

namespace {

// An empty list gives "results":[], a valid answer without tweets and not a failure.
QByteArray answer(const QList<QByteArray> &results)
{
    QByteArray body = "{\"completed_in\":0.01,\"results\":[";
    for (qsizetype i = 0; i < results.size(); ++i)
        body += (i ? "," : "") + results.at(i);
    return body + "]}";
}

// A result as the service writes it; id is copied into the text unchanged.
QByteArray result(const QByteArray &user, const QByteArray &id, const QByteArray &picture = {})
{
    // The id goes in without quotes, so the parser meets a JSON number and not a string;
    // idsKeepEveryDigit() depends on that. A picture left out becomes an empty string, not a
    // missing key.
    return "{\"created_at\":\"Wed, 23 Dec 2026 10:00:00 +0000\",\"from_user\":\"" + user
        + "\",\"id\":" + id + ",\"profile_image_url\":\"" + picture + "\",\"text\":\"hi from "
        + user + "\"}";
}

ServiceHosts hosts(const QString &search)
{
    ServiceHosts hosts;
    hosts.twitterSearchHost = search;
    hosts.twitterWebHost = QStringLiteral("web");
    return hosts;
}

} // namespace

// QtTest calls init() and cleanup() around each data row as well as each plain test, so no row
// sees the stored bodies or request counts of another.
class TestTwitter : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<DBProxy> m_db;
    std::unique_ptr<LoaderQueue> m_pictures;
    std::unique_ptr<FeedLoader> m_feeds;
    std::unique_ptr<FaultServer> m_server;

    [[nodiscard]] QString host() const
    {
        return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
    }
    // Each call makes a new Timeline with its own service, but they share m_feeds and through it
    // m_db. A second timeline for the same query therefore holds no tweets yet, but can find the
    // stored body.
    std::unique_ptr<Timeline> timeline(const QString &query) const
    {
        return std::make_unique<Timeline>(
            query, std::make_shared<TwitterSearchService>(host(), QStringLiteral("web"), query),
            m_feeds.get());
    }
    // Loads and waits for the completion; false if none came.
    static bool loadAndWait(Timeline *timeline)
    {
        // The spy has to exist before load(), because a timeline that already holds tweets
        // completes inside that call.
        QSignalSpy completed(timeline, &Timeline::completed);
        timeline->load();
        // The count is looked at first, since wait() sees only signals that arrive after it
        // starts: for a completion already delivered it would sit out the 5 seconds and return
        // false.
        return completed.size() == 1 || completed.wait(5000);
    }

private Q_SLOTS:
    void initTestCase() { ResizeUtil::setScreenSize(QSize(480, 800)); }

    void init()
    {
        m_storage = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<DBProxy>(m_storage->path());
        m_pictures = std::make_unique<LoaderQueue>(QStringLiteral("pictures"), 6);
        m_feeds = std::make_unique<FeedLoader>(m_db.get(), m_pictures.get(), 5000);
        m_server = std::make_unique<FaultServer>(m_storage->path());
    }
    // The feed loader goes before the picture queue and the database, which it was given as raw
    // pointers. The directory goes last, after the database and the server that were given its
    // path.
    void cleanup()
    {
        m_feeds.reset();
        m_pictures.reset();
        m_db.reset();
        m_server.reset();
        m_storage.reset();
    }

    // The rows sit on both sides of the points where the wording changes, so a limit moved by one
    // second fails: 59 s and 60 s, 119 s and 120 s, 44:59 and 45 min.
    void relativeTime_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::addRow("59 s") << qint64(59) << "less than a minute ago";
        QTest::addRow("future") << qint64(-3600) << "less than a minute ago";
        QTest::addRow("60 s") << qint64(60) << "about a minute ago";
        QTest::addRow("119 s") << qint64(119) << "about a minute ago";
        QTest::addRow("120 s") << qint64(120) << "2 minutes ago";
        QTest::addRow("44:59") << qint64(44 * 60 + 59) << "44 minutes ago";
        QTest::addRow("45 min") << qint64(45 * 60) << "about an hour ago";
        QTest::addRow("89:59") << qint64(89 * 60 + 59) << "about an hour ago";
        // From 90 minutes on the hours are cut to whole ones: 5400 / 3600 gives 1, and the wording
        // keeps "hours" for it.
        QTest::addRow("90 min") << qint64(90 * 60) << "about 1 hours ago";
        QTest::addRow("120 min") << qint64(120 * 60) << "about 2 hours ago";
        QTest::addRow("23:59:59") << qint64(24 * 3600 - 1) << "about 23 hours ago";
        QTest::addRow("24 h") << qint64(24 * 3600) << "1 day ago";
        QTest::addRow("47:59:59") << qint64(48 * 3600 - 1) << "1 day ago";
        QTest::addRow("48 h") << qint64(48 * 3600) << "2 days ago";
    }
    void relativeTime()
    {
        QFETCH(qint64, elapsed);
        QFETCH(QString, text);
        // For the 59 s row now is 59.999 s after then. The future row gets no extra milliseconds,
        // so now is exactly one hour before then.
        const QDateTime then(QDate(2026, 12, 23), QTime(10, 0), Qt::UTC);
        // A fraction of a second more never rounds up.
        const QDateTime now = then.addMSecs(elapsed * 1000 + (elapsed >= 0 ? 999 : 0));
        QCOMPARE(TwitterUtils::relativeTime(QStringLiteral("Wed, 23 Dec 2026 10:00:00 +0000"), now),
                 text);
        QCOMPARE(TwitterUtils::relativeTime(QStringLiteral("2026-12-23T10:00:00Z"), now), text);
    }
    void relativeTimeReadsZonesAndRefusesGarbage()
    {
        const QDateTime now(QDate(2026, 12, 23), QTime(10, 30), Qt::UTC);
        // 11:00 at +0100 is 10:00 UTC, 30 minutes before now. Reading the clock time without its
        // zone would put it in the future and give "less than a minute ago".
        QCOMPARE(TwitterUtils::relativeTime(QStringLiteral("Wed, 23 Dec 2026 11:00:00 +0100"), now),
                 QStringLiteral("30 minutes ago"));
        // 08:30 at -02:00 is 10:30 UTC, exactly now, so the elapsed time is 0; without the zone it
        // would be two hours.
        QCOMPARE(TwitterUtils::relativeTime(QStringLiteral("2026-12-23T08:30:00-02:00"), now),
                 QStringLiteral("less than a minute ago"));
        QCOMPARE(TwitterUtils::relativeTime(QStringLiteral("yesterday"), now),
                 QStringLiteral("less than a minute ago"));
    }

    // A space becomes %20 and a plus %2B, so the two cannot be confused; a percent sign becomes
    // %25, so it is not read as the start of an escape.
    void encoding_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("encoded");
        QTest::addRow("accounts") << "from:a OR from:b" << QByteArray("from%3Aa%20OR%20from%3Ab");
        QTest::addRow("hashtag") << "#x" << QByteArray("%23x");
        QTest::addRow("mention") << "@a" << QByteArray("%40a");
        QTest::addRow("kept as they are") << "Az09-_.!~*'()" << QByteArray("Az09-_.!~*'()");
        QTest::addRow("reserved") << "a/b?c&d=e+f%" << QByteArray("a%2Fb%3Fc%26d%3De%2Bf%25");
        QTest::addRow("utf-8") << QStringLiteral("caf\u00e9") << QByteArray("caf%C3%A9");
    }
    // What arrives at the server, byte for byte.
    void encoding()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, encoded);
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault::None, answer({}));
        auto line = timeline(query);
        QVERIFY(loadAndWait(line.get()));
        QCOMPARE(m_server->targets(), QList<QByteArray> {"/search.json?q=" + encoded});
        QCOMPARE(m_db->get(TwitterSearchRequest::cacheKey(query)), QString::fromUtf8(answer({})));
    }

    // The module's lists become the queries; the same text gives the same timeline.
    void collectionQueries()
    {
        QVariantMap module {{"statusAccounts", QVariantList {"a", "b"}},
                            {"mentionAccounts", QVariantList {"a", "b"}}};
        int reads = 0;
        TimelineCollection collection(
            [&] {
                ++reads;
                return module;
            },
            m_feeds.get(), hosts(host()));
        QCOMPARE(collection.timeline(TimelineCollection::STATUS)->query(),
                 QStringLiteral("from:a OR from:b"));
        QCOMPARE(collection.timeline(TimelineCollection::MENTIONS)->query(),
                 QStringLiteral("@a OR @b"));
        // The status timeline exists by now, so the new account must not alter it: this lookup
        // returns the old query and, as the count of 2 shows, does not read the module again.
        module.insert(QStringLiteral("statusAccounts"), QVariantList {"c"});
        QCOMPARE(collection.timeline(TimelineCollection::STATUS)->query(),
                 QStringLiteral("from:a OR from:b"));
        QCOMPARE(reads, 2);
        QCOMPARE(collection.timeline(QStringLiteral("#x"))->query(), QStringLiteral("#x"));
        // These compare pointers, so the same hashtag must give the same object, not just an equal
        // one.
        QCOMPARE(collection.timeline(QStringLiteral("#x")),
                 collection.timeline(QStringLiteral("#x")));
        QVERIFY(collection.timeline(QStringLiteral("#y"))
                != collection.timeline(QStringLiteral("#x")));
    }

    // The real backend: request as received, key in Velmora.db, then the cache alone.
    void demoBackendThenCache()
    {
        QTemporaryDir state;
        DemoBackend backend(state.path() + QStringLiteral("/backend"),
                            QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        QVERIFY2(backend.start(), qPrintable(backend.error()));
        const QString service = QUrl(backend.contentServer()).authority();
        const QVariantMap module {{"statusAccounts", QVariantList {"islaverrin", "tidewaterband"}},
                                  {"hashtags", QVariantList {"#IslaVerrin"}}};
        {
            // The block ends this collection and the tweets its timelines hold, so the second half
            // has only the database to draw on.
            TimelineCollection collection([&] { return module; }, m_feeds.get(), hosts(service));
            QVERIFY(loadAndWait(collection.timeline(TimelineCollection::STATUS)));
            QVERIFY(loadAndWait(collection.timeline(QStringLiteral("#IslaVerrin"))));
            QVERIFY(!collection.timeline(TimelineCollection::STATUS)->tweets().isEmpty());
            QVERIFY(!collection.timeline(QStringLiteral("#IslaVerrin"))->tweets().isEmpty());
            const Tweet *first = collection.timeline(TimelineCollection::STATUS)->tweets().first();
            QCOMPARE(first->user(), QStringLiteral("islaverrin"));
            QCOMPARE(first->id(), QStringLiteral("4512300000001001"));
        }
        QFile log(state.path() + QStringLiteral("/backend/access.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray received = log.readAll();
        QVERIFY(received.contains(
            "\"GET /search.json?q=from%3Aislaverrin%20OR%20from%3Atidewaterband HTTP/1.1\" 200"));
        QVERIFY(received.contains("\"GET /search.json?q=%23IslaVerrin HTTP/1.1\" 200"));
        QVERIFY(
            !m_db->get(QStringLiteral("twitter_from:islaverrin OR from:tidewaterband")).isEmpty());
        QVERIFY(!m_db->get(QStringLiteral("twitter_#IslaVerrin")).isEmpty());

        // Another run on the same day: completion from the stored answer, and not one request.
        backend.stop();
        FeedLoader again(m_db.get(), nullptr, 5000);
        TimelineCollection collection([&] { return module; }, &again, hosts(service));
        QSignalSpy completed(collection.timeline(TimelineCollection::STATUS), &Timeline::completed);
        collection.timeline(TimelineCollection::STATUS)->load();
        // wait() needs the signal to come after load() has returned, so a completion from the
        // stored answer is expected to be delivered later, unlike one from tweets already held.
        QVERIFY(completed.wait(5000));
        QCOMPARE(completed.size(), 1);
        QVERIFY(!collection.timeline(TimelineCollection::STATUS)->tweets().isEmpty());
        QCOMPARE(again.requestsSent(), 0);
    }

    void heldTweetsAreServedAgain()
    {
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault::None,
                           answer({result("u", "1"), result("v", "2")}));
        auto line = timeline(QStringLiteral("#x"));
        QVERIFY(loadAndWait(line.get()));
        const QList<Tweet *> first = line->tweets();
        QCOMPARE(first.size(), 2);
        QSignalSpy completed(line.get(), &Timeline::completed);
        line->load();
        // No event loop runs between load() and this line, so the signal must have been sent
        // inside load().
        QCOMPARE(completed.size(), 1);
        // The lists hold pointers: the tweets must be the same objects, not equal ones parsed
        // again.
        QCOMPARE(line->tweets(), first);
        QCOMPARE(m_server->requests(QStringLiteral("/search.json")), 1);
    }

    void emptyResultsAreContent()
    {
        // A well-formed answer without results is stored like one with tweets. If it were taken
        // for a failure, each load of a quiet search would send a request again.
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault::None, answer({}));
        auto line = timeline(QStringLiteral("#x"));
        QVERIFY(loadAndWait(line.get()));
        QVERIFY(line->tweets().isEmpty());
        QVERIFY(loadAndWait(line.get()));
        // The second load found the stored body.
        QCOMPARE(m_server->requests(QStringLiteral("/search.json")), 1);
    }

    // None of these is a day's content: completion without tweets, nothing stored, and the
    // next load asks again.
    void failuresAreNotStored_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("body");
        // The body is well formed here, so the status alone must keep it out of the database.
        QTest::addRow("server error") << int(FaultServer::Fault::ServerError) << answer({});
        QTest::addRow("reset mid-body")
            << int(FaultServer::Fault::ResetMidBody) << answer({result("u", "1")});
        // From here on the transfer succeeds and only the content is wrong: no JSON, an object
        // without "results", and "results" as an object.
        QTest::addRow("not json") << int(FaultServer::Fault::None) << QByteArray("<html>busy");
        QTest::addRow("error answer")
            << int(FaultServer::Fault::None) << QByteArray("{\"error\":\"rate limited\"}");
        QTest::addRow("results not a list")
            << int(FaultServer::Fault::None) << QByteArray("{\"results\":{}}");
    }
    void failuresAreNotStored()
    {
        QFETCH(int, fault);
        QFETCH(QByteArray, body);
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault(fault), body);
        auto line = timeline(QStringLiteral("#x"));
        QVERIFY(loadAndWait(line.get()));
        QVERIFY(line->tweets().isEmpty());
        QVERIFY(m_db->get(QStringLiteral("twitter_#x")).isNull());
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault::None,
                           answer({result("u", "1")}));
        // The same Timeline is loaded again, so a failed load must not leave it counting as
        // filled.
        QVERIFY(loadAndWait(line.get()));
        // Nothing was stored, so the tweet came with a new request.
        QCOMPARE(line->tweets().size(), 1);
    }

    // A service that accepts the connection and never answers: the timeline still completes,
    // within the loader's timeout, without tweets.
    void stalledRequestEnds()
    {
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault::Stall);
        // The timeout of m_feeds is as long as the wait below, so a loader with 300 ms is used.
        // Declared before the timeline that points to it, it is destroyed after it.
        FeedLoader feeds(m_db.get(), nullptr, 300);
        Timeline line(QStringLiteral("#x"),
                      std::make_shared<TwitterSearchService>(host(), QStringLiteral("web"),
                                                             QStringLiteral("#x")),
                      &feeds);
        QSignalSpy completed(&line, &Timeline::completed);
        line.load();
        QVERIFY(completed.wait(5000));
        QVERIFY(line.tweets().isEmpty());
        QCOMPARE(line.failure(), std::optional<FeedFailure>(FeedFailure::Unreachable));
    }

    // Ids above 2^53 would lose digits as doubles.
    void idsKeepEveryDigit()
    {
        // 9007199254740993 is 2^53 + 1, and the nearest double is 9007199254740992, so a detour
        // through a double would change the last digit. The second id has 19 digits and still fits
        // a signed 64-bit integer.
        m_server->setFault(
            QStringLiteral("/search.json"), FaultServer::Fault::None,
            answer({result("u", "9007199254740993"), result("v", "1812345678901234567")}));
        auto line = timeline(QStringLiteral("#x"));
        QVERIFY(loadAndWait(line.get()));
        QCOMPARE(line->tweets().at(0)->id(), QStringLiteral("9007199254740993"));
        QCOMPARE(line->tweets().at(1)->id(), QStringLiteral("1812345678901234567"));
        // The same from the stored body.
        auto cached = timeline(QStringLiteral("#x"));
        QVERIFY(loadAndWait(cached.get()));
        QCOMPARE(cached->tweets().at(0)->id(), QStringLiteral("9007199254740993"));
    }

    // Each read is a view of its own with its own load and its own announcement. On a small
    // screen the profile picture is smaller than the default one, which must not show around it.
    void thumbnails_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addRow("480 x 800") << QSize(480, 800);
        QTest::addRow("320 x 480") << QSize(320, 480);
    }
    void thumbnails()
    {
        QFETCH(QSize, screen);
        ResizeUtil::setScreenSize(screen);
        // The guard runs on each way out, also when a failed check returns early, so the next row
        // or test does not inherit the small screen.
        const auto restore = qScopeGuard([] { ResizeUtil::setScreenSize(QSize(480, 800)); });
        // The picture is neither square nor the size shown, so a view that took over its 30 by 20
        // would fail below.
        QImage red(30, 20, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(m_storage->path() + QStringLiteral("/u.png")));
        const QByteArray picture = m_server->baseUrl().toUtf8() + "u.png";
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault::None,
                           answer({result("u", "1", picture), result("v", "2", picture + "x")}));
        auto line = timeline(QStringLiteral("#x"));
        QVERIFY(loadAndWait(line.get()));
        const Tweet *tweet = line->tweets().at(0);
        TweetThumbnail a(*tweet, m_pictures.get());
        TweetThumbnail b(*tweet, m_pictures.get());
        QSignalSpy resizedA(&a, &TweetThumbnail::resized);
        QSignalSpy resizedB(&b, &TweetThumbnail::resized);
        QCOMPARE(a.width(), 50.0); // the default picture's size until the picture is there
        QTRY_COMPARE(resizedA.size(), 1);
        QTRY_COMPARE(resizedB.size(), 1);
        const qreal s = ResizeUtil::getResizedMinDimension(50);
        QCOMPARE(resizedA.at(0).at(0).toString(), QString::number(s));
        QCOMPARE(a.width(), s);
        QCOMPARE(a.height(), s);
        // Two views of one tweet make two requests: the picture is not shared between them.
        QCOMPARE(m_server->requests(QStringLiteral("/u.png")), 2);

        // A picture that never comes leaves the default one, without an announcement.
        const Tweet *missing = line->tweets().at(1);
        TweetThumbnail c(*missing, m_pictures.get());
        QSignalSpy none(&c, &TweetThumbnail::resized);
        // The request reaching the server does not mean the answer is back, so 50 ms more are
        // given for a wrong announcement to show up.
        QTRY_COMPARE(m_server->requests(QStringLiteral("/u.pngx")), 1);
        QTest::qWait(50);
        QCOMPARE(none.size(), 0);
        QCOMPARE(c.width(), 50.0);
    }
};

QTEST_MAIN(TestTwitter)
#include "tst_twitter.moc"
