/*
 * Serves oversized, slow, malformed and overlong answers from a local FaultServer and damages
 * stored files, then checks what the loaders keep, store and log. The free functions build the
 * bodies; setFault() assigns one to a path, start() opens a feed cache and loader over the test's
 * storage, and runAndWait() turns the callback into a return value. Several tests open a second
 * start over the same storage, since what the first one left there decides whether the next
 * answers from the cache or asks the server. Picture limits are tested directly on a LoaderQueue,
 * and damaged local state through a whole model.
 */
#include "FaultServer.h"
#include "ModuleFixture.h"
#include "TestSupport.h"

#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/services/twitter/TwitterSearchService.h"
#include "model/services/youtube/YouTubeJsonCService.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// The expected log lines below spell this limit out as 4194304, so they must change together with
// the constant.
constexpr qint64 LIMIT = FeedLoader::DEFAULT_MAX_ANSWER_BYTES;

// The numbers make each post and its id distinct, so none can be taken for a repeat of another.
// With numbers of up to five digits a post takes at most 115 bytes.
QByteArray post(int i)
{
    return "{\"created_at\":\"Wed, 23 Dec 2026 10:00:00 +0000\",\"from_user\":\"u"
        + QByteArray::number(i) + "\",\"id\":" + QByteArray::number(1000 + i)
        + ",\"profile_image_url\":\"\",\"text\":\"hi\"}";
}

// The padding is a string in front of the results. It makes an answer as large as wanted without
// adding a record, so size and record count can be tested apart.
QByteArray search(int posts, int padding = 0)
{
    QByteArray body
        = "{\"completed_in\":0.01,\"padding\":\"" + QByteArray(padding, 'p') + "\",\"results\":[";
    for (int i = 0; i < posts; ++i)
        body += (i ? "," : "") + post(i);
    return body + "]}";
}

QByteArray videos(int count)
{
    // The separator below is wrapped in a QByteArray because two plain C strings cannot be joined
    // with +.
    QByteArray body = "{\"apiVersion\":\"2.0\",\"data\":{\"items\":[";
    for (int i = 0; i < count; ++i)
        body += QByteArray(i ? "," : "") + "{\"id\":\"v" + QByteArray::number(i)
            + "\",\"title\":\"t\",\"uploaded\":\"2022-06-14T14:05:00.000Z\","
              "\"thumbnail\":{\"sqDefault\":\"http://127.0.0.1:9/v.jpg\"}}";
    return body + "]}}";
}

// A depth of 100,000 makes a body of little more than 200,000 bytes, far below LIMIT, so it can
// only be refused for its nesting and not for its size.
QByteArray deep(int depth)
{
    return "{\"results\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

// A deflate stream (zlib-wrapped, as HTTP's "deflate" is) of a large answer.
QByteArray deflated(const QByteArray &body)
{
    // qCompress() puts a four-byte length in front of the zlib stream. It is Qt's own addition and
    // not part of HTTP's format, so it is cut off.
    return qCompress(body, 9).mid(4);
}

} // namespace

// Answers from outside services that try to hurt: none is held whole in memory past its limit,
// none is stored, no answer builds more records than a page holds, and the next healthy start
// is a normal one. Local state damaged between starts: the store starts, mends it, and the next
// start finds nothing to mend.
class TestHostileInput : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<FaultServer> m_server;
    // Collects the lines of all the starts in one test, so a count has to be checked before a
    // later start can add to it.
    QStringList m_log;

    // The port is known only once the server runs, so the services are built after init() has made
    // it.
    [[nodiscard]] QString host() const
    {
        return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
    }
    // A start: a feed cache and a loader over the same storage.
    struct Start
    {
        // Declared before feeds so that it is destroyed after it: the loader holds a plain pointer
        // to this cache. Moving a Start keeps that pointer valid, since the cache itself stays
        // where it is on the heap.
        std::unique_ptr<DBProxy> db;
        std::unique_ptr<FeedLoader> feeds;
    };
    // Calling this again in a test stands for a restart, because m_storage stays the same until
    // cleanup().
    Start start(int timeoutMs = 5000)
    {
        Start s;
        s.db = std::make_unique<DBProxy>(m_storage->path());
        s.feeds = std::make_unique<FeedLoader>(s.db.get(), nullptr, timeoutMs);
        s.feeds->setLogger([this](const QString &line) { m_log << line; });
        return s;
    }
    // Runs the service and waits for its outcome.
    template<class Record>
    static std::optional<FeedLoader::Outcome<Record>>
    runAndWait(FeedLoader *feeds, FeedServicePtr<Record> service, int ms = 20000)
    {
        // The callback writes here by reference. If the time runs out it stays empty, which is why
        // callers check the optional before they look inside. The wait of 20 s is far longer than
        // the loader timeouts used, so a request that times out still delivers its outcome.
        std::optional<FeedLoader::Outcome<Record>> outcome;
        QObject context;
        feeds->run<Record>(service, &context,
                           [&outcome](FeedLoader::Outcome<Record> o) { outcome = std::move(o); });
        (void)QTest::qWaitFor([&] { return outcome.has_value(); }, ms);
        return outcome;
    }
    // The query #x is also part of the cache key twitter_#x, which the tests use to look into the
    // store.
    FeedServicePtr<PostRecord> twitter() const
    {
        return std::make_shared<TwitterSearchService>(host(), QStringLiteral("web"),
                                                      QStringLiteral("#x"));
    }
    FeedServicePtr<VideoRecord> tag() const
    {
        return std::make_shared<YouTubeJsonCService>(host(), YouTubeJsonCService::Kind::Tag,
                                                     QStringLiteral("live"));
    }

private Q_SLOTS:
    void init()
    {
        m_storage = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<FaultServer>();
        m_log.clear();
    }
    void cleanup()
    {
        // Released in the reverse order of init().
        m_server.reset();
        m_storage.reset();
    }

    void hostileSearchAnswers_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("posts"); // -1: refused, no records
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("logged"); // the one line it leaves, if any
        using F = FaultServer::Fault;
        // The ten posts are valid and few, so size alone can be the reason for refusing them. The
        // logged text ends in "(4" because the exact byte count depends on the posts.
        QTest::addRow("huge valid JSON")
            << int(F::None) << search(10, int(LIMIT) + 1000) << QByteArray() << -1 << false
            << QStringLiteral("refused: larger than 4194304 bytes (4");
        // The size in the log is exactly twice the limit: 2 * 4194304 = 8388608.
        QTest::addRow("huge answer that is not JSON")
            << int(F::None) << QByteArray(int(LIMIT) * 2, 'x') << QByteArray() << -1 << false
            << QStringLiteral("refused: larger than 4194304 bytes (8388608 bytes)");
        // Unpacks to 7 MiB: counted as it unpacks, refused at the limit.
        QTest::addRow("compressed answer over the limit")
            << int(F::None) << deflated(search(60'000))
            << QByteArray("Content-Encoding: deflate\r\n") << -1 << false
            << QStringLiteral("refused: larger than 4194304 bytes (at least");
        // 32 KiB unpacking to 32 MiB: the network layer's own check refuses it first.
        QTest::addRow("decompression bomb")
            << int(F::None) << deflated(search(10, int(LIMIT) * 8))
            << QByteArray("Content-Encoding: deflate\r\n") << -1 << false << QString();
        // The body itself is healthy; only the way it is delivered is at fault. This row and the
        // next leave no log line.
        QTest::addRow("trickle") << int(F::Trickle) << search(3) << QByteArray() << -1 << false
                                 << QString();
        QTest::addRow("stall") << int(F::Stall) << QByteArray() << QByteArray() << -1 << false
                               << QString();
        QTest::addRow("deep nesting")
            << int(F::None) << deep(100'000) << QByteArray() << -1 << false << QString();
        // LIMIT / 130 gives 32263 posts. At no more than 116 bytes each, comma included, they take
        // about 3.7 million bytes and stay under the limit, so the answer is accepted and stored
        // but cut to 100 records.
        QTest::addRow("32,000 short posts within 4 MiB")
            << int(F::None) << search(int(LIMIT / 130)) << QByteArray() << 100 << true
            << QStringLiteral("beyond what a page holds");
        // The boundary case: exactly 100 posts are kept whole and nothing is logged.
        QTest::addRow("a page of posts")
            << int(F::None) << search(100) << QByteArray() << 100 << true << QString();
    }
    void hostileSearchAnswers()
    {
        QFETCH(int, fault);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headers);
        QFETCH(int, posts);
        QFETCH(bool, stored);
        QFETCH(QString, logged);
        const QString path = QStringLiteral("/search.json");
        m_server->setFault(path, FaultServer::Fault(fault), body);
        m_server->setHeaders(path, headers);
        {
            // A short timeout keeps the rows whose answer does not finish from slowing the run.
            // The block ends this start before the healthy one opens the same storage.
            Start hostile = start(1500);
            const auto outcome = runAndWait<PostRecord>(hostile.feeds.get(), twitter());
            QVERIFY(outcome);
            const auto *records = std::get_if<QList<PostRecord>>(&*outcome);
            // An outcome that holds no list of records becomes -1, which keeps a refusal apart
            // from an accepted answer with no posts.
            QCOMPARE(records ? int(records->size()) : -1, posts);
            // A null string means that the cache has no entry under this key.
            QCOMPARE(!hostile.db->get(QStringLiteral("twitter_#x")).isNull(), stored);
            QVERIFY(hostile.db->get(QStringLiteral("twitter_#x")).toUtf8().size() <= LIMIT);
        }
        // Counted before the healthy start, so the lines belong to the hostile answer alone.
        QCOMPARE(m_log.size(), logged.isEmpty() ? 0 : 1);
        if (!logged.isEmpty())
            QVERIFY2(m_log.first().contains(logged), qPrintable(m_log.first()));

        // The next start with a healthy service is a normal one.
        m_server->setFault(path, FaultServer::Fault::None, search(3));
        m_server->setHeaders(path, {});
        Start healthy = start();
        const auto outcome = runAndWait<PostRecord>(healthy.feeds.get(), twitter());
        QVERIFY(outcome);
        const auto *records = std::get_if<QList<PostRecord>>(&*outcome);
        QVERIFY(records);
        // A stored answer is served again from the cache with its 100 posts, although the server
        // now offers 3. After a refusal nothing is cached, so the 3 fresh ones arrive.
        QCOMPARE(records->size(), stored ? qsizetype(posts) : 3);
    }

    // Videos are bounded the same way: at most a page of them from any answer.
    void videoAnswersKeepAPage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        QTest::addRow("a page") << 50 << 50;
        // 5000 videos are cut to 50, while the row above has exactly 50 and loses none.
        QTest::addRow("more than a page") << 5000 << 50;
    }
    void videoAnswersKeepAPage()
    {
        QFETCH(int, count);
        QFETCH(int, kept);
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/live"), FaultServer::Fault::None,
                           videos(count));
        Start s = start();
        const auto outcome = runAndWait<VideoRecord>(s.feeds.get(), tag());
        QVERIFY(outcome);
        const auto *records = std::get_if<QList<VideoRecord>>(&*outcome);
        QVERIFY(records);
        QCOMPARE(records->size(), qsizetype(kept));
        // Checked before the second start, which shares m_log. An answer cut short leaves one
        // line, however many videos were dropped.
        QCOMPARE(m_log.size(), count > kept ? 1 : 0);
        // Read back from the feed cache, bounded alike.
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/live"), FaultServer::Fault::Stall);
        Start again = start();
        const auto cached = runAndWait<VideoRecord>(again.feeds.get(), tag());
        QVERIFY(cached && std::holds_alternative<QList<VideoRecord>>(*cached));
        QCOMPARE(std::get<QList<VideoRecord>>(*cached).size(), qsizetype(kept));
        // The server now stalls on this path, so the list must have come from the cache, and the
        // count of requests confirms it.
        QCOMPARE(again.feeds->requestsSent(), 0);
    }

    // An answer stored before answers were bounded is never read back, and goes.
    void oversizedStoredAnswerIsDropped()
    {
        {
            // The inner block closes this cache before start() opens the same storage.
            DBProxy db(m_storage->path());
            QVERIFY(db.set(QStringLiteral("twitter_#x"),
                           QString::fromUtf8(search(3, int(LIMIT) + 10))));
        }
        // The stored answer has 3 posts and the server's has 2, so the record count shows which of
        // them was used.
        m_server->setFault(QStringLiteral("/search.json"), FaultServer::Fault::None, search(2));
        Start s = start();
        const auto outcome = runAndWait<PostRecord>(s.feeds.get(), twitter());
        QVERIFY(outcome && std::holds_alternative<QList<PostRecord>>(*outcome));
        QCOMPARE(std::get<QList<PostRecord>>(*outcome).size(), qsizetype(2));
        QCOMPARE(m_server->requests(QStringLiteral("/search.json")), 1);
        // The new answer takes less than 300 bytes, so a short entry shows that the oversized one
        // was replaced and not merely passed over.
        QVERIFY(s.db->get(QStringLiteral("twitter_#x")).size() < 1000);
    }

    // The requests of a page go out together: services that stall hold up only themselves.
    void stalledServicesHoldUpNoOther()
    {
        // A second server stalls, so that the healthy service on m_server differs in host and port
        // from the stalled ones.
        FaultServer stalled;
        stalled.setFault(QStringLiteral("/search.json"), FaultServer::Fault::Stall);
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/live"), FaultServer::Fault::None,
                           videos(3));
        // Eight timeouts of 3 s one after another would take 24 s, longer than the 20 s allowed at
        // the end, so the test passes only if they run side by side.
        Start s = start(3000);
        QObject context;
        int stalledEnded = 0;
        // More stalled requests than a connection pool holds.
        for (int i = 0; i < 8; ++i)
            s.feeds->run<PostRecord>(std::make_shared<TwitterSearchService>(
                                         QStringLiteral("127.0.0.1:%1").arg(stalled.serverPort()),
                                         QStringLiteral("web"), QStringLiteral("#s%1").arg(i)),
                                     &context,
                                     [&](FeedLoader::Outcome<PostRecord>) { ++stalledEnded; });
        std::optional<FeedLoader::Outcome<VideoRecord>> healthy;
        s.feeds->run<VideoRecord>(
            tag(), &context, [&](FeedLoader::Outcome<VideoRecord> o) { healthy = std::move(o); });
        QVERIFY(QTest::qWaitFor([&] { return healthy.has_value(); }, 20000));
        QVERIFY(std::holds_alternative<QList<VideoRecord>>(*healthy));
        // No stalled request has ended yet, so the videos arrived without waiting for even the
        // first timeout.
        QCOMPARE(stalledEnded, 0);
        // Each stalled request under its own timeout: all end, none waits for another's turn.
        QVERIFY(QTest::qWaitFor([&] { return stalledEnded == 8; }, 20000));
    }

    // Pictures: too large a file or too many pixels by the header are refused; a large picture
    // is decoded at the size it is shown.
    void hostilePictures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        // 3 << 20 is 3 MiB, above the 2 MiB that hostilePictures() allows.
        QTest::addRow("file over the byte limit")
            << QByteArray(3 << 20, 'x') << QSize(100, 100) << QSize();
        // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of its
        // first chunk. Width and height follow at bytes 16 and 20 as big-endian numbers, and these
        // are overwritten below.
        QByteArray bomb = TestSupport::png({8, 8}, Qt::darkCyan);
        // The header made to declare 100000 x 100000 pixels (CRC left wrong is refused too).
        qToBigEndian<quint32>(100000, bomb.data() + 16);
        qToBigEndian<quint32>(100000, bomb.data() + 20);
        QTest::addRow("decompression bomb by header") << bomb << QSize(100, 100) << QSize();
        // The smaller of 120 / 1200 and 120 / 900 is 0.1, so the picture fits the box at 120 x 90
        // with its proportions kept.
        QTest::addRow("large picture in a small box")
            << TestSupport::png({1200, 900}, Qt::darkCyan) << QSize(120, 120) << QSize(120, 90);
    }
    void hostilePictures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QSize, box);
        QFETCH(QSize, decoded);
        m_server->setFault(QStringLiteral("/p.png"), FaultServer::Fault::None, body);
        LoaderQueue pictures(QStringLiteral("pictures"), 6);
        // Set before the item is queued, so that both limits apply to its whole download and
        // decode.
        pictures.setPictureLimits(2 << 20, PictureDecode::DEFAULT_MAX_PIXELS);
        auto *item = new LoaderItem(LoaderItem::Kind::Image,
                                    QUrl(m_server->baseUrl() + QStringLiteral("p.png")),
                                    QStringLiteral("p"));
        // The box has to be known before the queue starts, since it decides the size at which the
        // picture is decoded.
        item->setPictureRequest({box, PictureDecode::Fit::Inside});
        pictures.append(item);
        QSignalSpy done(&pictures, &LoaderQueue::completed);
        pictures.start();
        QVERIFY(done.wait(10000));
        // The queue completes for a refused picture too. QSize() is invalid, so that one column
        // tells both whether a picture is expected and how large it is.
        QCOMPARE(item->isLoaded(), decoded.isValid());
        QCOMPARE(item->image().isNull(), !decoded.isValid());
        if (decoded.isValid())
            QCOMPARE(item->image().size(), decoded);
    }

    void damagedLocalState_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("logged");
        QTest::addRow("picture cache a link out of storage") << "link"
                                                             << "Picture cache:";
        QTest::addRow("feed cache not a database") << "garbage"
                                                   << "Feed cache damaged";
        // An empty text means that this damage is dealt with without a log line to look for.
        QTest::addRow("feed cache of a day's expired answers") << "expired"
                                                               << "";
    }
    void damagedLocalState()
    {
        QFETCH(QString, damage);
        QFETCH(QString, logged);
        ModuleFixture fixture;
        fixture.writeModule(QStringLiteral("QXApp"), {{"backgroundColor", "(0,0,0,1)"}});
        const QString storage = fixture.storageDir();
        // Has to be the file name that DBProxy uses inside the storage directory, or the damage
        // would go unnoticed.
        const QString db = storage + QStringLiteral("/Velmora.db");
        QTemporaryDir outside;
        qint64 sizeBefore = 0;
        if (damage == QLatin1String("link")) {
            // The picture folder leads to another directory. The start must put a real folder in
            // its place, and the check after the loop shows that nothing was written through the
            // link.
            QVERIFY(QFile::link(outside.path(), storage + QStringLiteral("/pictures")));
        } else if (damage == QLatin1String("garbage")) {
            QFile file(db);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'g'));
        } else {
            // The fixed clock stamps the entries with a time of its own instead of the present.
            // 200 entries of 20,000 characters make the file large enough for its shrinking to
            // show.
            DBProxy cache(storage, [] { return qint64(1'700'000'000'000); });
            for (int i = 0; i < 200; ++i)
                QVERIFY(cache.set(QStringLiteral("twitter_%1").arg(i), QString(20'000, u'x')));
        }
        // Read once the cache above is closed, so that its entries are in the file.
        sizeBefore = QFileInfo(db).size();

        // Controller and model live within one pass, so the second pass is a true restart over
        // what the first one left. The controller is declared first and therefore outlives the
        // model that was loaded with it.
        for (int run = 0; run < 2; ++run) {
            Controller controller;
            std::unique_ptr<Model> model = fixture.load(&controller);
            QVERIFY(model->db()->isOpen());
            QVERIFY(model->db()->set(QStringLiteral("k"), QStringLiteral("v")));
            const QFileInfo pictures(storage + QStringLiteral("/pictures"));
            // isDir() follows links and would also accept a link to a folder, so isSymLink() is
            // needed to tell them apart.
            QVERIFY(pictures.isDir() && !pictures.isSymLink());
            QFile logFile(storage + QStringLiteral("/log.txt"));
            QVERIFY(logFile.open(QIODevice::ReadOnly));
            const QString log = QString::fromUtf8(logFile.readAll());
            // The first start mends and says so once; the next finds nothing to mend.
            const int lines = logged.isEmpty() ? 0 : int(log.count(logged));
            // The count is 1 in both passes: the log keeps the first start's line, and the second
            // start must not add another.
            QCOMPARE(lines, logged.isEmpty() ? 0 : 1);
        }
        QVERIFY(QDir(outside.path()).isEmpty());
        // The file itself has to shrink to less than half, so dropping the entries without giving
        // back their space would not pass.
        if (damage == QLatin1String("expired"))
            QVERIFY2(
                QFileInfo(db).size() * 2 < sizeBefore,
                qPrintable(QStringLiteral("%1 -> %2").arg(sizeBefore).arg(QFileInfo(db).size())));
        // The unreadable database is set aside under a new name and not deleted. There is one such
        // file after two starts, so the second start did not set aside the fresh database as well.
        QCOMPARE(QDir(storage).entryList({QStringLiteral("Velmora.db.damaged-*")}).size(),
                 damage == QLatin1String("garbage") ? 1 : 0);
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
