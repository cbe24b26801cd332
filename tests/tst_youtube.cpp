/*
 * Drives the video playlists through real HTTP exchanges. Most tests script an answer on a local
 * FaultServer, point a freshly loaded Model at it, and wait for a TagPlaylist or ChannelPlaylist
 * to succeed or fail. They then compare the playlist's videos with the model's id lookup, the
 * stored keys and the requests the server received. The model has to be loaded before a playlist
 * is built, because the playlist is handed that model's services. Date texts and request URLs are
 * checked on plain objects without any server.
 */
#include "DemoBackend.h"
#include "FaultServer.h"
#include "ModuleFixture.h"
#include "TestSupport.h"

#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/services/youtube/YouTubeJsonCService.h"
#include "model/youtube/ChannelPlaylist.h"
#include "model/youtube/TagPlaylist.h"
#include "model/youtube/YouTubeVideo.h"
#include "ui/VideoPicture.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

namespace {

// The id goes into the JSON unescaped, so it must hold no quotes or backslashes. With thumbnail
// false the whole "thumbnail" object is left out, rather than being sent with an empty address.
QByteArray item(const QByteArray &id, bool thumbnail = true)
{
    return "{\"id\":\"" + id + "\",\"title\":\"video " + id
        + "\",\"uploaded\":\"2022-06-14T14:05:00.000Z\""
        + (thumbnail ? ",\"thumbnail\":{\"sqDefault\":\"http://127.0.0.1:9/" + id + ".jpg\"}"
                     : QByteArray())
        + "}";
}

// No items gives "items":[], which still counts as a valid answer; an answer lacking "items"
// altogether is a different case, built by hand in failuresAreNotStored_data().
QByteArray list(const QList<QByteArray> &items)
{
    QByteArray body = "{\"apiVersion\":\"2.0\",\"data\":{\"items\":[";
    for (qsizetype i = 0; i < items.size(); ++i)
        body += (i ? "," : "") + items.at(i);
    return body + "]}}";
}

// Keeps order and duplicates, so comparing two results also checks the sequence of the videos.
QStringList ids(const QList<std::shared_ptr<YouTubeVideo>> &videos)
{
    QStringList found;
    for (const auto &video : videos)
        found << video->id();
    return found;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data. The helpers stay in the plain private section so that they are not taken for tests.
class TestYouTube : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object, the last moment at which the
    // platform can still be chosen.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<ModuleFixture> m_store;
    std::unique_ptr<FaultServer> m_server;

    // Needs init() to have run. Without an argument the model talks to the FaultServer on whatever
    // port it got; a given host must have the same form, host and port without a scheme.
    Model *store(const QString &host = {})
    {
        m_store->writeModule(QStringLiteral("QXApp"), {{"backgroundColor", "(0,0,0,1)"}});
        m_store->setServiceHost(
            host.isEmpty() ? QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort()) : host);
        return m_store->load();
    }
    // Loads and waits; true for metadataLoaded, false for metadataError or nothing.
    static bool loadAndWait(BaseYouTubePlaylist *playlist)
    {
        // Both spies exist before load() is called, so a signal emitted during the call itself is
        // counted too.
        QSignalSpy loaded(playlist, &BaseYouTubePlaylist::metadataLoaded);
        QSignalSpy error(playlist, &BaseYouTubePlaylist::metadataError);
        playlist->load();
        // The condition is tested before any waiting, so an answer that is already there returns
        // at once; 5000 ms is the limit for the others.
        if (!QTest::qWaitFor([&] { return loaded.size() + error.size() > 0; }, 5000))
            return false;
        return loaded.size() == 1 && error.isEmpty();
    }

private Q_SLOTS:
    void initTestCase() { ResizeUtil::setScreenSize(QSize(480, 800)); }
    // Runs before every data row as well, so each row gets its own server and its request list
    // starts empty.
    void init()
    {
        m_store = std::make_unique<ModuleFixture>();
        m_server = std::make_unique<FaultServer>();
    }
    // The fixture goes first, so the server its model was pointed at is still there while the
    // model is torn down.
    void cleanup()
    {
        m_store.reset();
        m_server.reset();
    }

    void date_data()
    {
        QTest::addColumn<QString>("uploaded");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("text");
        QTest::addRow("afternoon") << "2022-06-14T14:05:00.000Z"
                                   << "UTC"
                                   << "Tue, Jun 14 2:05PM";
        // Hours run from 0 to 11 in both halves of the day: 12:30 is shown as 0:30PM, not 12:30PM.
        QTest::addRow("half past noon") << "2022-06-14T12:30:00Z"
                                        << "UTC"
                                        << "Tue, Jun 14 0:30PM";
        // Seconds are dropped, not rounded: 00:05:59 stays 0:05.
        QTest::addRow("after midnight") << "2022-06-14T00:05:59Z"
                                        << "UTC"
                                        << "Tue, Jun 14 0:05AM";
        // 23:15 at one hour behind UTC is 00:15 UTC on the 15th; Berlin is two hours ahead in
        // June, which gives 2:15AM and moves the weekday to Wednesday.
        QTest::addRow("local time") << "2022-06-14T23:15:00-01:00"
                                    << "Europe/Berlin"
                                    << "Wed, Jun 15 2:15AM";
        QTest::addRow("unreadable") << "14 June"
                                    << "UTC"
                                    << "";
        QTest::addRow("missing") << ""
                                 << "UTC"
                                 << "";
    }
    // The zone is passed in, so the expected text does not depend on the time zone of the machine
    // running the test.
    void date()
    {
        QFETCH(QString, uploaded);
        QFETCH(QString, zone);
        QFETCH(QString, text);
        VideoRecord record;
        record.uploaded = uploaded;
        const YouTubeVideo video(record);
        QCOMPARE(video.date({}, QTimeZone(zone.toUtf8())), text);
    }

    // The thumbnail has its size before the picture is there.
    void thumbnailSize()
    {
        QVERIFY(store());
        VideoRecord record;
        record.thumbnailUrl = QStringLiteral("x");
        const YouTubeVideo video(record);
        // No event loop runs between here and the checks, so the address and the 120 by 90 size
        // must be set by the constructor.
        const VideoPicture picture(video, m_store->model()->pictureQueue());
        QCOMPARE(picture.url(), QUrl(QStringLiteral("x")));
        QCOMPARE(picture.width(), 120.0);
        QCOMPARE(picture.height(), 90.0);
    }

    // Requests as nginx received them, keys in Velmora.db, then a second run from the cache.
    void demoBackendThenCache()
    {
        // Declared before the backend so that it is destroyed after it; the backend's files and
        // its access log live in this folder.
        QTemporaryDir state;
        DemoBackend backend(state.path() + QStringLiteral("/backend"),
                            QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        QVERIFY2(backend.start(), qPrintable(backend.error()));
        // authority() strips the scheme and leaves host and port, the form store() expects.
        Model *model = store(QUrl(backend.contentServer()).authority());
        QVERIFY(model);
        ChannelPlaylist channel(model->playlistServices(), QStringLiteral("islaverrinmusic"));
        TagPlaylist tag(model->playlistServices(), QStringLiteral("islaverrin"));
        QVERIFY(loadAndWait(&channel));
        QVERIFY(loadAndWait(&tag));
        QVERIFY(!channel.videos().isEmpty());
        QVERIFY(!tag.videos().isEmpty());
        // Compares pointers: the lookup must return the playlist's own object. As the tag was
        // loaded later, this also relies on its answer not containing the same id.
        QCOMPARE(model->getVideo(channel.videos().first()->id()), channel.videos().first());

        QFile log(state.path() + QStringLiteral("/backend/access.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray received = log.readAll();
        QVERIFY(received.contains(
            "\"GET /feeds/api/users/islaverrinmusic/uploads?alt=jsonc&v=2&max-results=30 "
            "HTTP/1.1\" 200"));
        QVERIFY(received.contains(
            "\"GET /feeds/api/videos/-/islaverrin?alt=jsonc&v=2&max-results=30 HTTP/1.1\" 200"));
        QVERIFY(!model->db()->get(QStringLiteral("youtube_channel_islaverrinmusic")).isEmpty());
        QVERIFY(!model->db()->get(QStringLiteral("youtube_tag_islaverrin")).isEmpty());

        // With the backend gone, the second load can only succeed from what the first one stored.
        backend.stop();
        Model *again = m_store->load();
        QVERIFY(again);
        TagPlaylist cached(again->playlistServices(), QStringLiteral("islaverrin"));
        // Read back off the application thread, so it completes later.
        QVERIFY(loadAndWait(&cached));
        // Ids are compared because the cached playlist builds its own video objects.
        QCOMPARE(ids(cached.videos()), ids(tag.videos()));
        QCOMPARE(again->feeds()->requestsSent(), 0);
    }

    // An id or a tag stays one path segment, whatever characters it holds.
    void pathsArePercentEncoded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("url");
        const int tag = int(YouTubeJsonCService::Kind::Tag);
        QTest::addRow("tag with a blank")
            << tag << "live show"
            << QByteArray("http://h/feeds/api/videos/-/live%20show?alt=jsonc&v=2&max-results=30");
        // Unescaped, the slash would split the segment, the question mark would start the query
        // and the hash would cut off the rest; they become %2F, %3F and %23.
        QTest::addRow("tag with reserved characters")
            << tag << "a/b?c#d&e"
            << QByteArray(
                   "http://h/feeds/api/videos/-/a%2Fb%3Fc%23d%26e?alt=jsonc&v=2&max-results=30");
        // The escapes are the UTF-8 bytes of the letter: é is C3 A9.
        QTest::addRow("user outside ASCII")
            << int(YouTubeJsonCService::Kind::Channel) << "café"
            << QByteArray(
                   "http://h/feeds/api/users/caf%C3%A9/uploads?alt=jsonc&v=2&max-results=30");
        // Dots need no escape, but the slash becomes %2F, so ".." never stands as a segment of its
        // own. A single video is asked for without max-results.
        QTest::addRow("video id climbing out")
            << int(YouTubeJsonCService::Kind::Video) << "../x y"
            << QByteArray("http://h/feeds/api/videos/..%2Fx%20y?alt=jsonc&v=2");
    }
    void pathsArePercentEncoded()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QByteArray, url);
        const YouTubeJsonCService service(QStringLiteral("h"), YouTubeJsonCService::Kind(kind), id);
        // value(0) yields an empty request if the list is empty, so the comparison fails instead
        // of the program crashing. Nothing is sent here.
        QCOMPARE(service.requests().value(0).url.toEncoded(), url);
    }

    void itemsWithoutThumbnailAreSkipped()
    {
        QList<QByteArray> items;
        QStringList expected;
        // Of v0 to v29, v3 and v17 lack a thumbnail, so 28 ids remain, in their original order.
        for (int i = 0; i < 30; ++i) {
            const QByteArray id = "v" + QByteArray::number(i);
            items << item(id, i != 3 && i != 17);
            if (i != 3 && i != 17)
                expected << QString::fromLatin1(id);
        }
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/t"), FaultServer::Fault::None,
                           list(items));
        Model *model = store();
        QVERIFY(model);
        TagPlaylist playlist(model->playlistServices(), QStringLiteral("t"));
        QVERIFY(loadAndWait(&playlist));
        QCOMPARE(ids(playlist.videos()), expected);
        for (const auto &video : playlist.videos())
            QCOMPARE(model->getVideo(video->id()), video);
        // The skipped items must not cause a second request to fill the gap.
        QCOMPARE(m_server->targets(),
                 QList<QByteArray> {"/feeds/api/videos/-/t?alt=jsonc&v=2&max-results=30"});
    }

    // The fan videos page names a tag by what it shows; the playlist asks the service the
    // matching entry names, and the data API for a plain tag.
    void tagEntryChoosesTheService_data()
    {
        QTest::addColumn<QVariantList>("tags");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("target");
        // The fault server's address is known once it runs: "server" stands for it.
        const QString host = QStringLiteral("server");
        const QByteArray peertube("/api/v1/videos?tagsOneOf=live&sort=-publishedAt&count=30");
        const QByteArray jsonc("/feeds/api/videos/-/live?alt=jsonc&v=2&max-results=30");
        const QVariantMap named {{"service", "peertube"}, {"host", host}, {"tag", "live"}};
        QVariantMap titled = named;
        titled.insert("title", "Live sets");
        // The plain string "other" comes first, so the search has to pass over entries that are
        // not maps.
        QTest::addRow("entry naming its service")
            << QVariantList {"other", named} << "live" << peertube;
        // Here the label matches the title, while the request must still carry the tag "live".
        QTest::addRow("entry shown by its title")
            << QVariantList {titled} << "Live sets" << peertube;
        QTest::addRow("plain tag") << QVariantList {"live"} << "live" << jsonc;
        QTest::addRow("entry naming no service")
            << QVariantList {QVariantMap {{"tag", "live"}}} << "live" << jsonc;
        QTest::addRow("tag not listed") << QVariantList {} << "live" << jsonc;
    }
    void tagEntryChoosesTheService()
    {
        QFETCH(QVariantList, tags);
        QFETCH(QString, label);
        QFETCH(QByteArray, target);
        const QString server = QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
        for (QVariant &entry : tags) {
            // A plain string converts to an empty map, has no host and is left as it is. A real
            // entry is a copy here, so it must be written back after the change.
            QVariantMap fields = entry.toMap();
            if (fields.value("host") == "server") {
                fields.insert("host", server);
                entry = fields;
            }
        }
        Model *model = store();
        QVERIFY(model);
        TagPlaylist playlist(model->playlistServices(), TagPlaylist::entryFor(tags, label));
        QCOMPARE(playlist.id(), label);
        // The result is ignored on purpose: no answer is scripted for these paths, and only the
        // request that went out matters.
        loadAndWait(&playlist);
        QCOMPARE(m_server->targets(), QList<QByteArray> {target});
    }

    // Both answers hold the id "x". The lookup must follow the playlist loaded last, while the
    // first keeps its own object; an unknown id gives null.
    void registryKeepsTheLastEntered()
    {
        m_server->setFault(QStringLiteral("/feeds/api/videos/-/a"), FaultServer::Fault::None,
                           list({item("x")}));
        m_server->setFault(QStringLiteral("/feeds/api/users/u/uploads"), FaultServer::Fault::None,
                           list({item("x")}));
        Model *model = store();
        QVERIFY(model);
        TagPlaylist first(model->playlistServices(), QStringLiteral("a"));
        ChannelPlaylist second(model->playlistServices(), QStringLiteral("u"));
        QVERIFY(loadAndWait(&first));
        QVERIFY(loadAndWait(&second));
        QCOMPARE(model->getVideo(QStringLiteral("x")), second.videos().first());
        QVERIFY(model->getVideo(QStringLiteral("x")) != first.videos().first());
        QVERIFY(!model->getVideo(QStringLiteral("y")));
    }

    // No day's content: metadataError, nothing stored, and the next playlist asks again.
    void failuresAreNotStored_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("body");
        // The body is a valid list, so only the server error can make the load fail.
        QTest::addRow("server error") << int(FaultServer::Fault::ServerError) << list({item("a")});
        QTest::addRow("error answer")
            << int(FaultServer::Fault::None)
            << QByteArray(
                   "{\"apiVersion\":\"2.0\",\"error\":{\"code\":403,\"message\":\"quota\"}}");
        QTest::addRow("data without items")
            << int(FaultServer::Fault::None) << QByteArray("{\"data\":{\"totalItems\":0}}");
        QTest::addRow("not json") << int(FaultServer::Fault::None) << QByteArray("<html>");
    }
    void failuresAreNotStored()
    {
        QFETCH(int, fault);
        QFETCH(QByteArray, body);
        const QString path = QStringLiteral("/feeds/api/videos/-/t");
        m_server->setFault(path, FaultServer::Fault(fault), body);
        Model *model = store();
        QVERIFY(model);
        TagPlaylist failing(model->playlistServices(), QStringLiteral("t"));
        QVERIFY(!loadAndWait(&failing));
        QVERIFY(failing.videos().isEmpty());
        QVERIFY(model->db()->get(QStringLiteral("youtube_tag_t")).isNull());
        // Counted rather than assumed to be 1, so the last check holds however many attempts the
        // failed load made.
        const int before = m_server->requests(path);
        m_server->setFault(path, FaultServer::Fault::None, list({item("a")}));
        TagPlaylist retried(model->playlistServices(), QStringLiteral("t"));
        QVERIFY(loadAndWait(&retried));
        QCOMPARE(ids(retried.videos()), QStringList {"a"});
        QCOMPARE(m_server->requests(path), before + 1);
    }

    // An empty list is content: stored, and served from the cache next time.
    void emptyListIsContent()
    {
        m_server->setFault(QStringLiteral("/feeds/api/users/u/uploads"), FaultServer::Fault::None,
                           list({}));
        Model *model = store();
        QVERIFY(model);
        ChannelPlaylist first(model->playlistServices(), QStringLiteral("u"));
        QVERIFY(loadAndWait(&first));
        QVERIFY(first.videos().isEmpty());
        ChannelPlaylist second(model->playlistServices(), QStringLiteral("u"));
        QVERIFY(loadAndWait(&second));
        // Still one request after two loads: the second playlist took the empty list from the
        // cache.
        QCOMPARE(m_server->requests(QStringLiteral("/feeds/api/users/u/uploads")), 1);
    }
};

// The generated moc code is included below because the Q_OBJECT class is defined in this source
// file, and it must come after the class.
QTEST_MAIN(TestYouTube)
#include "tst_youtube.moc"
