/*
 * Runs Flickr, Picasa and Pixelfed albums against a local demo server and checks both ends: what
 * the server logged and what the client stored, drew and kept in memory. An AlbumCollection turns
 * entries into albums, with feeds cached through DBProxy and pictures fetched through
 * PictureNetwork; photos then load one by one and may be dropped again by PhotoMemory. The server
 * runs for the whole class, while init() gives each test a new storage directory. Because the
 * server's log runs on, a test takes logMark() just before the action it watches and reads only
 * what came later.
 */
#include "DemoBackend.h"
#include "FaultServer.h"
#include "TestSupport.h"
#include "controller/Controller.h"
#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/Photo.h"
#include "model/photos/PhotoAlbum.h"
#include "model/photos/PhotoMemory.h"
#include "model/services/flickr/FlickrAlbumService.h"
#include "model/services/flickr/FlickrAnswer.h"
#include "model/services/flickr/FlickrRequest.h"
#include "model/services/picasa/PicasaAlbumService.h"
#include "model/services/picasa/PicasaRequest.h"
#include "platform/Bitmap.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureNetwork.h"
#include "ui/photos/AlbumCover.h"
#include "ui/photos/PhotoThumb.h"
#include "ui/photos/SquarePicture.h"
#include "utils/TextUtils.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkDiskCache>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Albums against the demo backend's nginx: the requests as the server received them, the feed
// cache as stored in Velmora.db, thumbnails, photos and the memory they are kept in.
namespace {

const QString KEY = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString FLICKR_SET = QStringLiteral("72157711000000101");
const QString OTHER_FLICKR_SET = QStringLiteral("72157711000000102");
// User and album id in one string: the slash separates them in the request path and becomes an
// underscore in the cache key.
const QString PICASA_ALBUM = QStringLiteral("islaverrin/5901234567890123401");

QVariantMap entry(const QString &service, const QString &id)
{
    return {{QStringLiteral("service"), service}, {QStringLiteral("id"), id}};
}

QByteArray flickrList(const QString &photos)
{
    return QStringLiteral("{\"photoset\":{\"photo\":[%1]},\"stat\":\"ok\"}").arg(photos).toUtf8();
}

} // namespace

class TestPhotoAlbums : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_state;
    std::unique_ptr<DemoBackend> m_backend;
    QString m_host;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<DBProxy> m_db;
    std::unique_ptr<PictureNetwork> m_pictures;
    std::unique_ptr<Controller> m_controller;

    // Hands out plain pointers to the fixture's members, so whatever is built from the result has
    // to be gone before cleanup(); the tests keep it in local variables. Without a memory the
    // pointer stays null.
    [[nodiscard]] PhotoServices services(PhotoMemory *memory = nullptr) const
    {
        PhotoServices s;
        s.db = m_db.get();
        s.flickrBaseUrl = QStringLiteral("http://") + m_host;
        s.flickrApiKey = KEY;
        s.picasaBaseUrl = QStringLiteral("http://") + m_host;
        s.pictures = m_pictures.get();
        s.memory = memory;
        return s;
    }

    [[nodiscard]] QStringList requestsSince(qint64 mark) const
    {
        return m_backend->requestsSince(mark);
    }
    [[nodiscard]] qint64 logMark() const { return m_backend->logMark(); }

    // Reads the database file over a connection of its own, so it reports what was really written
    // and not what DBProxy holds. The list is sorted, which lets tests compare it with a fixed
    // one.
    [[nodiscard]] QStringList storedKeys() const
    {
        QSqlDatabase connection
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        connection.setDatabaseName(m_db->filePath());
        QStringList keys;
        {
            if (!connection.open())
                return keys;
            // The query lives in this inner block because it must be destroyed before the
            // connection is closed and removed; QSqlDatabase warns about a query still in use.
            QSqlQuery query(QStringLiteral("SELECT key FROM data WHERE expires = 1"), connection);
            while (query.next())
                keys.append(query.value(0).toString());
        }
        connection.close();
        // Lets go of the last handle to the connection; removeDatabase() needs that, and the name
        // is then free for the next call.
        connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
        keys.removeAll(DBProxy::EXPIRE_TIME);
        keys.sort();
        return keys;
    }

    static bool loadMeta(AlbumCollection &collection)
    {
        // The spy comes first because the announcement can already be made within loadMeta().
        // wait() returns true only for a further signal, so the size is looked at before it.
        QSignalSpy announced(&collection, &AlbumCollection::metadataLoaded);
        collection.loadMeta();
        return announced.size() == 1 || announced.wait(10000);
    }

    // Loads the photo; the number of announcements it made, -1 when it never arrived.
    static int waitForPhoto(Photo *photo)
    {
        int announced = 0;
        // Ties the connection to this call: after a timeout a late doneLoading must not write to a
        // counter that no longer exists.
        QObject listener;
        QObject::connect(photo, &Photo::doneLoading, &listener, [&announced] { ++announced; });
        photo->load();
        return QTest::qWaitFor([photo] { return photo->isLoaded(); }, 10000) ? announced : -1;
    }

    // Sets the thumbnails' pictures into them, as a grid page does.
    static bool waitForThumbnails(const QList<PhotoThumb *> &thumbs)
    {
        // An empty list passes at once, so a caller checks the number of thumbnails first.
        return QTest::qWaitFor(
            [&thumbs] {
                return std::all_of(thumbs.cbegin(), thumbs.cend(), [](PhotoThumb *thumb) {
                    return !static_cast<Bitmap *>(thumb->picture())->image().isNull();
                });
            },
            10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_state.isValid());
        m_backend = std::make_unique<DemoBackend>(m_state.path(),
                                                  QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        // A failure here makes Qt Test skip the test functions, and the message carries the
        // backend's own error.
        QVERIFY2(m_backend->start(), qPrintable(m_backend->error()));
        m_host = QUrl(m_backend->contentServer()).authority();
    }

    void cleanupTestCase() { m_backend.reset(); }

    void init()
    {
        // Runs before each data row too, so rows do not share a cache either.
        m_storage = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<DBProxy>(m_storage->path());
        m_pictures = std::make_unique<PictureNetwork>(m_storage->path());
        m_controller = std::make_unique<Controller>();
    }

    void cleanup()
    {
        // Reverse of init(): the database and the pictures keep files in the storage directory, so
        // it goes last.
        m_controller.reset();
        m_pictures.reset();
        m_db.reset();
        m_storage.reset();
    }

    void thumbnailMetrics_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("thumbSize");
        QTest::addColumn<int>("spacing");
        // The gaps match four thumbnails in a row with the rest split over three and rounded down:
        // 480 - 4 * 115 leaves 20, which gives 6, and one pixel more gives 21 / 3 = 7.
        QTest::addRow("320") << 320 << 75 << 6;
        QTest::addRow("480") << 480 << 115 << 6;
        QTest::addRow("481") << 481 << 115 << 7;
    }
    void thumbnailMetrics()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, thumbSize);
        QCOMPARE(PhotoThumb::THUMB_SIZE(screenWidth), thumbSize);
        QFETCH(int, spacing);
        QCOMPARE(PhotoThumb::SPACING(screenWidth), spacing);
    }

    void fullSizeChoice_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("url");
        const QString urls = QStringLiteral("\"url_o\":\"o\",\"url_m\":\"m\"");
        // The original is taken up to 800 x 600 inclusive, and only when both sides are known; one
        // pixel more on either side gives the medium picture.
        QTest::addRow("800 x 600") << "\"width_o\":\"800\",\"height_o\":\"600\"," + urls << "o";
        QTest::addRow("as numbers") << "\"width_o\":640,\"height_o\":480," + urls << "o";
        QTest::addRow("801 wide") << "\"width_o\":\"801\",\"height_o\":\"600\"," + urls << "m";
        QTest::addRow("601 high") << "\"width_o\":\"800\",\"height_o\":\"601\"," + urls << "m";
        QTest::addRow("sizes missing") << urls << "m";
        // A missing or unreadable size must not count as 0, which would pass for a small picture
        // and pick the original.
        QTest::addRow("height missing") << "\"width_o\":\"100\"," + urls << "m";
        QTest::addRow("not a number") << "\"width_o\":\"wide\",\"height_o\":\"1\"," + urls << "m";
    }
    void fullSizeChoice()
    {
        QFETCH(QString, photo);
        const QJsonObject object = QJsonDocument::fromJson("{" + photo.toUtf8() + "}").object();
        QFETCH(QString, url);
        QCOMPARE(FlickrAnswer::photoUrl(object), url);
    }

    void requestsAsWritten()
    {
        const FlickrRequest flickr(QStringLiteral("http://flickr.test"), KEY);
        QCOMPARE(flickr.getPhotos(QStringLiteral("42")).toEncoded(),
                 "http://flickr.test/services/rest/?method=flickr.photosets.getPhotos&api_key="
                     + KEY.toLatin1()
                     + "&format=json&nojsoncallback=1&photoset_id=42&extras=date_taken,%20geo,"
                       "%20tags,%20machine_tags,%20o_dims,%20views,%20url_sq,%20url_t,%20url_s,"
                       "%20url_m,%20url_o&media=photos");
        // An identifier cannot add parameters of its own.
        QVERIFY(!flickr.getInfo(QStringLiteral("42&api_key=x")).toEncoded().contains("&api_key=x"));
        const PicasaRequest picasa(QStringLiteral("http://picasa.test"));
        QCOMPARE(picasa.album(QStringLiteral("user"), QStringLiteral("123")).toEncoded(),
                 "http://picasa.test/data/feed/api/user/user/albumid/123?alt=jsonc&kind=photo&v=2");
        // The third part of the identifier is dropped: request and cache key both use user and 123
        // only.
        const PicasaAlbumService album(QStringLiteral("http://picasa.test"),
                                       QStringLiteral("user/123/extra"));
        // value(0) yields a default request if the list is empty, so the comparison fails instead
        // of the test crashing.
        QCOMPARE(album.requests().value(0).url.toEncoded(),
                 "http://picasa.test/data/feed/api/user/user/albumid/123?alt=jsonc&kind=photo&v=2");
        QCOMPARE(album.cacheKey(), QStringLiteral("photos_picasa_meta_user_123"));
        // The key goes over HTTPS or to this machine only.
        QCOMPARE(FlickrAlbumService(QStringLiteral("https://api.flickr.test"), KEY, "1")
                     .requests()
                     .size(),
                 2);
        // Plain HTTP to another host yields no requests at all, where the HTTPS address above
        // gives two, one for the info and one for the photo list.
        QVERIFY(FlickrAlbumService(QStringLiteral("http://api.flickr.test"), KEY, "1")
                    .requests()
                    .isEmpty());
    }

    void loadsFromServicesAndCaches()
    {
        const qint64 mark = logMark();
        // Two albums the server has, one service the collection does not handle and one set the
        // server does not know: a failure in one entry must not keep the others from loading or
        // hold back metadataLoaded.
        AlbumCollection collection({entry("flickr", FLICKR_SET), entry("picasa", PICASA_ALBUM),
                                    entry("smugmug", "x"), entry("flickr", "99")},
                                   services());
        QVERIFY(loadMeta(collection));
        QVERIFY(collection.isDataLoaded());

        const QStringList requests = requestsSince(mark);
        const QString flickr = "GET /services/rest/?method=%1&api_key=" + KEY
            + "&format=json&nojsoncallback=1&photoset_id=%2";
        // Whole log lines are matched, up to HTTP/1.1, so a parameter added at the end would be
        // noticed.
        QVERIFY(requests.contains(flickr.arg(FlickrRequest::METHOD_GET_INFO, FLICKR_SET)
                                  + " HTTP/1.1"));
        QVERIFY(requests.contains(
            flickr.arg(FlickrRequest::METHOD_GET_PHOTOS, FLICKR_SET)
            + "&extras=date_taken,%20geo,%20tags,%20machine_tags,%20o_dims,%20views,%20url_sq,"
              "%20url_t,%20url_s,%20url_m,%20url_o&media=photos HTTP/1.1"));
        QVERIFY(requests.contains("GET /data/feed/api/user/islaverrin/albumid/"
                                  "5901234567890123401?alt=jsonc&kind=photo&v=2 HTTP/1.1"));

        // Every album keeps the index of its entry; what failed or is unknown counts no photos.
        const QList<PhotoAlbum *> albums = collection.albums();
        QCOMPARE(albums.size(), 4);
        // Failed entries keep their place, because thumbnails refer to their album by index;
        // closing the gap would shift the ones behind it.
        for (int i = 0; i < albums.size(); ++i)
            QCOMPARE(albums.at(i)->index(), quint32(i));
        QCOMPARE(albums.at(0)->title(), QStringLiteral("Tidewater Tour: Portland"));
        QCOMPARE(albums.at(0)->count(), 8);
        QCOMPARE(albums.at(0)->description(),
                 QStringLiteral("Opening night at the Boathouse. Photos by Priya Castell."));
        QCOMPARE(albums.at(1)->title(), QStringLiteral("Making Tidewater"));
        QCOMPARE(albums.at(1)->count(), 7);
        QCOMPARE(albums.at(2)->count(), 0);
        QCOMPARE(albums.at(3)->count(), 0);
        QVERIFY(albums.at(0)->hasThumbnail());
        QVERIFY(!albums.at(2)->hasThumbnail());
        QVERIFY(!albums.at(3)->hasThumbnail());

        // The error answers of the unknown set are not kept.
        QCOMPARE(
            storedKeys(),
            QStringList({"photos_flickr_list_" + FLICKR_SET, "photos_flickr_meta_" + FLICKR_SET,
                         "photos_picasa_meta_islaverrin_5901234567890123401"}));
        QVERIFY(m_db->get("photos_picasa_meta_islaverrin_5901234567890123401")
                    .startsWith(QStringLiteral("{\"apiVersion\":\"1.0\",\"data\":{")));
        // metadataLoaded does not wait for the thumbnails, so their queue is waited for on its
        // own.
        QVERIFY(QTest::qWaitFor([&] { return !collection.thumbnailQueue()->isRunning(); }, 10000));
        // The 144 x 96 picture, cut to its middle square, covers the thumbnail's square.
        QCOMPARE(albums.at(1)->thumbnail().size(), QSize(144, 96));
        // Of 144 x 96 the square from x 24 to 119 is left, and its 96 pixels are enlarged to 115.
        const AlbumCover cover(albums.at(1), 115);
        QCOMPARE(cover.image().size(), QSize(115, 115));
        QCOMPARE(cover.drawSize(), QSizeF(115, 115));

        // Cache keys name the loads in diagnostics: the key stays out of them.
        for (const FeedRequest &request :
             FlickrAlbumService(services().flickrBaseUrl, KEY, FLICKR_SET).requests())
            QVERIFY(!request.cacheKey.contains(KEY));
    }

    void cachedAlbumsNeedNoRequest()
    {
        const QList<QVariant> entries {entry("flickr", FLICKR_SET), entry("picasa", PICASA_ALBUM)};
        {
            // Fills the cache and is destroyed before the mark is taken, so the second collection
            // has only the storage to draw on.
            AlbumCollection first(entries, services());
            QVERIFY(loadMeta(first));
        }
        const qint64 mark = logMark();
        AlbumCollection collection(entries, services());
        QVERIFY(loadMeta(collection));
        // The loader's own count is checked here and the server's log further down, so a request
        // that bypasses the loader would show as well.
        QCOMPARE(collection.feeds()->requestsSent(), 0);
        QCOMPARE(collection.album(0)->count(), 8);
        QCOMPARE(collection.album(1)->count(), 7);
        QVERIFY(QTest::qWaitFor([&] { return !collection.thumbnailQueue()->isRunning(); }, 10000));
        const QStringList requests = requestsSince(mark);
        // Only the feed paths have to be absent from the log; requests for pictures are left out
        // of the check.
        QCOMPARE(requests.filter("/services/rest/"), QStringList());
        QCOMPARE(requests.filter("/data/feed/"), QStringList());
    }

    // Every Pixelfed call wants the access token, and the demo instance answers only the demo
    // token. Without a token nothing is asked; a refused token, or a redirect (never followed,
    // so the token goes to no other host), leaves the album empty and keeps nothing. Each tells
    // the log once, naming the setting and never the token.
    void pixelfedAccessToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("account");
        // The entry's own host; empty: the demo backend's, from the host setting.
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("logged");
        // The account name is looked up first and the id in that answer names the statuses
        // request, so a refusal at the lookup leaves exactly one request.
        const QString lookup = QStringLiteral("GET /api/v1/accounts/lookup?acct=%1 HTTP/1.1");
        const QString refused = QStringLiteral("Photo album 0 stays empty: the Pixelfed instance "
                                               "refused the access token (pixelfed-access-token)");
        // The id has 22 digits, more than a 64-bit integer holds, so it has to pass through as
        // text to reappear unchanged here.
        QTest::addRow("token taken")
            << "demo-pixelfed-token"
            << "islaverrinphotos"
            << "" << 3
            << QStringList {lookup.arg("islaverrinphotos"),
                            "GET /api/v1/accounts/7234567890123456789012/statuses?only_media=true"
                            "&exclude_replies=true HTTP/1.1"}
            << "";
        QTest::addRow("no token") << ""
                                  << "islaverrinphotos"
                                  << "" << 0 << QStringList()
                                  << "Pixelfed album islaverrinphotos stays empty: no access token "
                                     "is set (pixelfed-access-token)";
        QTest::addRow("token refused")
            << "not-the-demo-token"
            << "islaverrinphotos"
            << "" << 0 << QStringList {lookup.arg("islaverrinphotos")} << refused;
        QTest::addRow("redirect to another host not followed")
            << "demo-pixelfed-token"
            << "islaverrinmoved"
            << "" << 0 << QStringList {lookup.arg("islaverrinmoved")} << refused;
        // The log line is the real evidence in this row, because the demo server could not see a
        // request to another host.
        QTest::addRow("never over plain http to another machine")
            << "demo-pixelfed-token"
            << "islaverrinphotos"
            << "http://pixelfed.example" << 0 << QStringList()
            << "Pixelfed album islaverrinphotos stays empty: the access token "
               "(pixelfed-access-token) is not sent over plain HTTP to http://pixelfed.example";
    }
    void pixelfedAccessToken()
    {
        QFETCH(QString, token);
        QFETCH(QString, account);
        QFETCH(QString, host);
        QFETCH(int, count);
        QFETCH(QStringList, requests);
        QFETCH(QString, logged);
        PhotoServices s = services();
        s.pixelfedBaseUrl = QStringLiteral("http://") + m_host;
        s.pixelfedAccessToken = token;
        QStringList lines;
        s.log = [&lines](const QString &line) { lines << line; };
        const qint64 mark = logMark();
        QVariantMap named {{QStringLiteral("service"), AlbumCollection::PIXELFED},
                           {QStringLiteral("account"), account}};
        // The key is left out altogether when the row names no host, so that the host setting
        // applies.
        if (!host.isEmpty())
            named.insert(QStringLiteral("host"), host);
        AlbumCollection collection({named}, s);
        QVERIFY(loadMeta(collection));
        QCOMPARE(collection.album(0)->count(), count);
        QStringList api = requestsSince(mark);
        // Picture downloads can land in the same log, so only API calls are compared, in their
        // order.
        api.removeIf([](const QString &line) { return !line.startsWith("GET /api/"); });
        QCOMPARE(api, requests);
        QCOMPARE(lines, logged.isEmpty() ? QStringList() : QStringList {logged});
        if (count == 0)
            QCOMPARE(storedKeys(), QStringList());
    }

    void flickrTakesBothAnswersOrNeither()
    {
        QFile info(QStringLiteral(VELMORA_SOURCE_DIR "/server/www/flickr/info/") + FLICKR_SET
                   + QStringLiteral(".json"));
        QVERIFY(info.open(QIODevice::ReadOnly));
        // Stores only the info half of the album, as if the list had been lost. A loader that used
        // it would send one request; instead both are sent, so info and list are fetched together.
        QVERIFY(m_db->set(FlickrAlbumService::META_KEY + FLICKR_SET,
                          QString::fromUtf8(info.readAll())));

        const qint64 mark = logMark();
        AlbumCollection collection({entry("flickr", FLICKR_SET)}, services());
        QVERIFY(loadMeta(collection));
        const QStringList requests = requestsSince(mark).filter("/services/rest/");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.filter(FlickrRequest::METHOD_GET_INFO).size(), 1);
        QCOMPARE(requests.filter(FlickrRequest::METHOD_GET_PHOTOS).size(), 1);
        QCOMPARE(collection.album(0)->count(), 8);
    }

    // A Picasa answer: an HTML error page is no content and is not kept; JSON without data is
    // an empty album; the thumbnail is the second of an entry's three sizes.
    void picasaAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        // A compact form of the outcome: failure, or the photo count and a colon, followed by
        // thumbnail and photo address for each photo.
        QTest::addColumn<QString>("read");
        QTest::addRow("html error page")
            << QByteArray("<html><body>503</body></html>") << "failure";
        QTest::addRow("json without data")
            << QByteArray("{\"apiVersion\":\"1.0\",\"error\":{}}") << "0:";
        QTest::addRow("second thumbnail")
            << QByteArray("{\"data\":{\"numPhotos\":1,\"items\":[{\"media\":{\"thumbnails\":"
                          "[\"http://h/72.jpg\",\"http://h/144.jpg\",\"http://h/288.jpg\"],"
                          "\"image\":{\"url\":\"http://h/full.jpg\"}}}]}}")
            << "1: http://h/144.jpg http://h/full.jpg";
    }
    void picasaAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, read);
        const PicasaAlbumService album(QStringLiteral("http://h"), QStringLiteral("u/1"));
        // The rows differ in the body alone, since the same 200 and false go with each, so an HTML
        // page has to be recognised by its content.
        const FeedStep<AlbumRecord> step = album.read(album.requests(), {{body, 200, false}});
        QString found = QStringLiteral("failure");
        if (const auto *records = std::get_if<QList<AlbumRecord>>(&step)) {
            found = QString::number(records->value(0).count) + u':';
            for (const PhotoRecord &photo : records->value(0).photos)
                found += u' ' + photo.thumbnailUrl + u' ' + photo.photoUrl;
        }
        QCOMPARE(found, read);
    }

    void countFollowsThePhotoList_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("count");
        const QByteArray one = "{\"url_sq\":\"http://h/a.jpg\"}";
        // The info claims 5 photos and the list holds one: a non-empty list lets the claimed 5
        // stand, while an empty or failed list brings the count to 0.
        QTest::addRow("photos") << flickrList(QString::fromUtf8(one)) << 5;
        QTest::addRow("empty list") << flickrList({}) << 0;
        QTest::addRow("error answer") << QByteArray("{\"stat\":\"fail\",\"code\":1}") << 0;
    }
    void countFollowsThePhotoList()
    {
        QFETCH(QByteArray, list);
        const std::optional<QJsonObject> info
            = FlickrAnswer::photoset("{\"photoset\":{\"photos\":\"5\"}}");
        QFETCH(int, count);
        QCOMPARE(FlickrAnswer::count(info, FlickrAnswer::photoList(list)), count);
        QCOMPARE(FlickrAnswer::count(std::nullopt, FlickrAnswer::photoList(list)), 0);
    }

    void gridThumbnailsAreSquaresOfTheirPhotos()
    {
        // The first entry only takes up index 0. It makes albumIndex() 1 for the album under test,
        // which a field left at zero would not match.
        AlbumCollection collection({entry("picasa", "nobody/1"), entry("flickr", FLICKR_SET)},
                                   services());
        QVERIFY(loadMeta(collection));
        PhotoAlbum *album = collection.album(1);
        const QList<PhotoThumb *> thumbs
            = PhotoThumb::grid(album, m_controller.get(), m_pictures.get(), 115);
        QCOMPARE(thumbs.size(), 8);
        QVERIFY(waitForThumbnails(thumbs));
        // 75 x 75 pictures are scaled once to the 115 square they are shown in.
        QCOMPARE(static_cast<Bitmap *>(thumbs.first()->picture())->image().size(), QSize(115, 115));
        QCOMPARE(thumbs.first()->width(), 115.0);

        QCOMPARE(thumbs.at(3)->albumIndex(), 1u);
        QCOMPARE(thumbs.at(3)->photoIndex(), 3u);
        // grid() leaves the thumbnails to the caller; they are deleted while the album and its
        // photos still exist.
        qDeleteAll(thumbs);
    }

    void coverAndCut_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QRgb>("centre");
        // In 400 x 200 the blue square spans x 100 to 299 and is halved; in 50 x 300 it spans y
        // 125 to 174 and is doubled. The 40 x 40 picture is blue throughout and only tests the
        // enlarging.
        QTest::addRow("wide") << QSize(400, 200) << QSize(100, 100) << qRgb(0, 0, 255);
        QTest::addRow("tall") << QSize(50, 300) << QSize(100, 100) << qRgb(0, 0, 255);
        QTest::addRow("small square") << QSize(40, 40) << QSize(100, 100) << qRgb(0, 0, 255);
    }
    void coverAndCut()
    {
        QFETCH(QSize, picture);
        // Red edges along the long side, blue in the middle: only the middle may show.
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        const int edge = qMin(picture.width(), picture.height());
        for (int y = (picture.height() - edge) / 2; y < (picture.height() + edge) / 2; ++y)
            for (int x = (picture.width() - edge) / 2; x < (picture.width() + edge) / 2; ++x)
                image.setPixel(x, y, qRgb(0, 0, 255));
        const QImage square = SquarePicture::coverAndCut(image, 100);
        QFETCH(QSize, shown);
        QCOMPARE(square.size(), shown);
        QFETCH(QRgb, centre);
        // Opposite corners suffice: a cut that is off centre brings red into one of them.
        QCOMPARE(square.pixel(0, 0), centre);
        QCOMPARE(square.pixel(square.width() - 1, square.height() - 1), qRgb(0, 0, 255));
    }

    void photoLoadAnnouncesOncePerCall()
    {
        AlbumCollection collection({entry("flickr", FLICKR_SET)}, services());
        QVERIFY(loadMeta(collection));
        const QList<Photo *> &photos = collection.album(0)->photos();
        QCOMPARE(photos.size(), 8);
        QVERIFY(photos.first()->url().path().endsWith("_o.jpg"));
        QCOMPARE(&collection.album(0)->photos(), &photos);

        Photo *photo = photos.first();
        int announced = 0;
        connect(photo, &Photo::doneLoading, this, [&announced] { ++announced; });
        const qint64 mark = logMark();
        photo->load();
        photo->load();
        QCOMPARE(announced, 0);
        QVERIFY(QTest::qWaitFor([photo] { return photo->isLoaded(); }, 10000));
        // Both calls are answered although they share one download, as the single log entry below
        // shows.
        QCOMPARE(announced, 2);
        QCOMPARE(photo->picture()->image().size(), QSize(800, 533));
        // Seen before: at once, within the call, without asking again.
        photo->load();
        QCOMPARE(announced, 3);
        QCOMPARE(requestsSince(mark).filter(photo->url().path()).size(), 1);

        // An empty address is not requested and announces nothing, so a caller has to look at
        // hasStarted() before waiting for doneLoading.
        Photo nowhere(QUrl(), m_pictures.get(), nullptr);
        connect(&nowhere, &Photo::doneLoading, this, [&announced] { ++announced; });
        nowhere.load();
        QVERIFY(!nowhere.hasStarted());
        QCOMPARE(announced, 3);
    }

    // A photo that did not come because the server could not be reached, or failed, comes on
    // its next show once the server is back; one the server refused is not asked for again.
    void failedPhotoOnItsNextShow_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("askedAgain");
        QTest::addRow("server down") << "down" << true;
        QTest::addRow("server error") << "500" << true;
        QTest::addRow("not found") << "404" << false;
        QTest::addRow("not a picture") << "garbage" << false;
    }
    void failedPhotoOnItsNextShow()
    {
        QFETCH(QString, fault);
        QFETCH(bool, askedAgain);
        QTemporaryDir root;
        {
            QFile file(root.filePath(QStringLiteral("photo.png")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(TestSupport::png({40, 30}, Qt::darkBlue));
        }
        FaultServer server(root.path());
        // Remembered because the server has to come back on the same port after close(), or the
        // photo's address would miss it.
        const quint16 port = server.serverPort();
        QString path = QStringLiteral("/photo.png");
        // The 500 is set for one request only, so the repeat succeeds; the missing path and the
        // replaced body stay as they are, and a second request would fail the same way.
        if (fault == "down")
            server.close();
        else if (fault == "500")
            server.setFaultOnce(path, FaultServer::Fault::ServerError);
        else if (fault == "404")
            path = QStringLiteral("/missing.png");
        else
            server.setFault(path, FaultServer::Fault::None, "not a picture");
        Photo photo(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)),
                    m_pictures.get(), nullptr);
        QSignalSpy done(&photo, &Photo::doneLoading);

        photo.load();
        // The loader appears as a child of the photo during load(), which makes it the sign of a
        // request under way.
        auto *first = photo.findChild<LoaderItem *>();
        QVERIFY(first);
        QSignalSpy failed(first, &LoaderItem::failed);
        QVERIFY(failed.wait(10000));
        // Runs pending deleteLater() calls now. A finished loader still hanging on the photo would
        // be mistaken for a new one below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!photo.findChild<LoaderItem *>());
        if (fault == "down")
            QVERIFY(server.listen(QHostAddress::LocalHost, port));

        photo.load();
        // Checked straight after load(): a new loader means asked again, and its absence shows the
        // opposite without waiting for a timeout.
        QCOMPARE(photo.findChild<LoaderItem *>() != nullptr, askedAgain);
        if (askedAgain) {
            QVERIFY(done.wait(10000));
            QVERIFY(photo.isLoaded());
            QCOMPARE(photo.picture()->image().size(), QSize(40, 30));
        }
        QCOMPARE(done.size(), askedAgain ? 1 : 0);
    }

    void memoryKeepsPhotosWithinItsBudget()
    {
        // Room for two of the demo's 800 x 533 photos.
        PhotoMemory memory(2 * 800 * 533 * 4 + 1);
        AlbumCollection collection({entry("flickr", FLICKR_SET)}, services(&memory));
        QVERIFY(loadMeta(collection));
        const QList<Photo *> &photos = collection.album(0)->photos();
        // A photo takes 800 * 533 * 4 = 1,705,600 bytes and the budget is 3,411,201, so the third
        // one pushes out the first. Each load is awaited before the next, which fixes the order of
        // age.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(waitForPhoto(photos.at(i)), 1);
        QVERIFY(!photos.at(0)->isLoaded());
        QVERIFY(photos.at(0)->picture()->image().isNull());
        QVERIFY(photos.at(1)->isLoaded());
        QVERIFY(photos.at(2)->isLoaded());
        QVERIFY(memory.bytesHeld() <= memory.budget());

        // A photo on a page is never dropped, even when it is the oldest.
        View page;
        page.addChild(photos.at(1));
        // Photos 1 and 2 are held here. 1 is older but sits on the page, so 2 gives way.
        QCOMPARE(waitForPhoto(photos.at(3)), 1);
        QVERIFY(photos.at(1)->isLoaded());
        QVERIFY(!photos.at(2)->isLoaded());
        page.removeChild(photos.at(1));

        // The dropped photo comes back from the disk cache, decoded again.
        QVERIFY(m_pictures->holds(photos.at(0)->url()));
        const qint64 mark = logMark();
        QCOMPARE(waitForPhoto(photos.at(0)), 1);
        QCOMPARE(photos.at(0)->picture()->image().size(), QSize(800, 533));
        QCOMPARE(requestsSince(mark), QStringList());
        QVERIFY(memory.bytesHeld() <= memory.budget());
    }

    void htmlCut_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("cut");
        QTest::addRow("plain, long") << QString(300, u'a') << 120 << QString(120, u'a');
        QTest::addRow("short") << "<b>short</b>" << 120 << "<b>short</b>";
        // The length counts markup as well. Eight characters end in the middle of the tag, at
        // abc<a hr, so the cut goes back to the text before it.
        QTest::addRow("inside a tag") << "abc<a href=\"x\">link</a>" << 8 << "abc";
        // The opened b stays unclosed: the cut only removes the broken part and adds no closing
        // tag.
        QTest::addRow("inside a closing tag") << "<b>bold</b> rest" << 9 << "<b>bold";
        QTest::addRow("after a tag") << "<b>bold</b> rest" << 13 << "<b>bold</b> r";
        QTest::addRow("inside an entity") << "fish &amp; chips" << 8 << "fish ";
        // 5 for fish and the space, 5 for the entity, 1 for the space after it: the cut falls
        // behind a whole entity and keeps it.
        QTest::addRow("after an entity") << "fish &amp; chips" << 11 << "fish &amp; ";
        QTest::addRow("numeric entity") << "x&#8217;s" << 5 << "x";
        // No entity or tag begins at the signs in this row and the next, so they are ordinary text
        // and stay.
        QTest::addRow("a lone ampersand") << "R&B tonight" << 2 << "R&";
        QTest::addRow("a lone less-than") << "1 < 2 always" << 4 << "1 < ";
        // The symbol after ab is two QChars; a cut at 3 would leave half of it, so the whole
        // symbol goes.
        QTest::addRow("surrogate pair")
            << QString("ab") + QString::fromUtf8("\xF0\x9F\x8E\xB5") << 3 << "ab";
    }
    void htmlCut()
    {
        QFETCH(QString, html);
        QFETCH(int, length);
        QFETCH(QString, cut);
        QCOMPARE(TextUtils::cutHtml(html, length), cut);
    }
};

QTEST_MAIN(TestPhotoAlbums)
#include "tst_photoalbums.moc"
