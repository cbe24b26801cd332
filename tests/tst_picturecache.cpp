#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureNetwork.h"

#include "DemoBackend.h"
#include "FaultServer.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QNetworkDiskCache>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Feed pictures go through one bounded disk cache in storage that follows the server's cache
// headers and stands in for the server when it cannot be reached.
class TestPictureCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureSeenBeforeShowsWithTheServerStopped();
    void cacheHeadersAreHonoured_data();
    void cacheHeadersAreHonoured();
    void cacheStaysWithinItsBound();
    void cacheFolderIsConfinedToStorage_data();
    void cacheFolderIsConfinedToStorage();
};

namespace {

struct Load
{
    bool loaded = false;
    QImage image;
    QByteArray content;
};

Load fetch(const QUrl &url, QNetworkAccessManager *network,
           LoaderItem::Kind kind = LoaderItem::Kind::Bytes)
{
    LoaderQueue queue(QStringLiteral("pictures"), 2, network);
    auto *item = new LoaderItem(kind, url, url.path());
    queue.append(item);
    QSignalSpy done(&queue, &LoaderQueue::completed);
    queue.start();
    if (!done.wait(10000))
        return {};
    return {item->isLoaded(), item->image(), item->content()};
}

} // namespace

void TestPictureCache::pictureSeenBeforeShowsWithTheServerStopped()
{
    QTemporaryDir work;
    const QString storage = work.filePath(QStringLiteral("storage"));
    DemoBackend backend(work.filePath(QStringLiteral("backend")),
                        work.filePath(QStringLiteral("www")));
    QDir().mkpath(work.filePath(QStringLiteral("www/media")));
    QFile picture(work.filePath(QStringLiteral("www/media/avatar.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(TestSupport::png({24, 16}, Qt::darkMagenta));
    picture.close();
    QVERIFY2(backend.start(), qPrintable(backend.error()));
    const QUrl server(backend.contentServer());
    const QUrl seen = server.resolved(QUrl(QStringLiteral("/media/avatar.png")));
    const QUrl unseen = server.resolved(QUrl(QStringLiteral("/media/never.png")));

    {
        PictureNetwork online(storage);
        const Load first = fetch(seen, &online, LoaderItem::Kind::Image);
        QVERIFY(first.loaded);
        QVERIFY(online.holds(seen));
    }
    backend.stop();

    // A later start: a new network over the same storage, and nothing listening any more.
    PictureNetwork offline(storage);
    const Load again = fetch(seen, &offline, LoaderItem::Kind::Image);
    QVERIFY(again.loaded);
    QCOMPARE(again.image.size(), QSize(24, 16));
    QCOMPARE(again.image.pixelColor(3, 3), QColor(Qt::darkMagenta));
    QVERIFY(!fetch(unseen, &offline, LoaderItem::Kind::Image).loaded);
}

void TestPictureCache::cacheHeadersAreHonoured_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("offline");

    // Fresh for an hour: the second load does not ask the server.
    QTest::addRow("max-age") << QByteArray("Cache-Control: max-age=3600\r\n") << 1 << true << true;
    // Out of date: asked again online, the old copy stands in while the server is away.
    QTest::addRow("expired") << QByteArray("Expires: Thu, 01 Jan 2015 00:00:00 GMT\r\n") << 2
                             << true << true;
    // Usable only once the server confirmed it, so not offline.
    QTest::addRow("no-cache") << QByteArray("Cache-Control: no-cache\r\n") << 2 << true << false;
    // Never written.
    QTest::addRow("no-store") << QByteArray("Cache-Control: no-store\r\n") << 2 << false << false;
}

void TestPictureCache::cacheHeadersAreHonoured()
{
    QFETCH(QByteArray, headers);
    QFETCH(int, requests);
    QFETCH(bool, held);
    QFETCH(bool, offline);
    QTemporaryDir storage;
    const QString path = QStringLiteral("/thumb.png");
    const QByteArray body = TestSupport::png({24, 16}, Qt::darkGreen);
    auto server = std::make_unique<FaultServer>();
    server->setFault(path, FaultServer::Fault::None, body);
    // Ages count from the answer's date, as every real server sends it.
    const QByteArray date = QLocale::c()
                                .toString(QDateTime::currentDateTimeUtc(),
                                          QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                .toLatin1();
    server->setHeaders(path, "Date: " + date + "\r\n" + headers);
    const QUrl url(server->baseUrl() + path.mid(1));

    {
        PictureNetwork network(storage.path());
        QVERIFY(fetch(url, &network).loaded);
        const Load second = fetch(url, &network);
        QVERIFY(second.loaded);
        QCOMPARE(second.content, body);
        QCOMPARE(server->requests(path), requests);
        QCOMPARE(network.holds(url), held);
    }
    server.reset();

    PictureNetwork away(storage.path());
    const Load third = fetch(url, &away);
    QCOMPARE(third.loaded, offline);
    if (offline)
        QCOMPARE(third.content, body);
}

void TestPictureCache::cacheStaysWithinItsBound()
{
    QTemporaryDir storage;
    FaultServer server;
    constexpr qint64 bound = 64 * 1024;
    PictureNetwork network(storage.path(), bound);
    for (int i = 0; i < 12; ++i) {
        const QString path = QStringLiteral("/photo%1.jpg").arg(i);
        server.setFault(path, FaultServer::Fault::None, QByteArray(16 * 1024, char('a' + i)));
        server.setHeaders(path, "Cache-Control: max-age=3600\r\n");
        QVERIFY(fetch(QUrl(server.baseUrl() + path.mid(1)), &network).loaded);
    }
    // Qt trims the cache before it writes the next picture, so it may run one picture over.
    QVERIFY2(network.diskCache()->cacheSize() <= bound + 20 * 1024,
             qPrintable(QString::number(network.diskCache()->cacheSize())));
    // The newest stays; the oldest made room.
    QVERIFY(network.holds(QUrl(server.baseUrl() + QStringLiteral("photo11.jpg"))));
    QVERIFY(!network.holds(QUrl(server.baseUrl() + QStringLiteral("photo0.jpg"))));
}

void TestPictureCache::cacheFolderIsConfinedToStorage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("seenBefore");
    QTest::addRow("the cache folder a link") << "pictures" << false;
    QTest::addRow("the cache folder a link, after a start") << "pictures" << true;
    QTest::addRow("its data folder a link") << "pictures/data8" << true;
    QTest::addRow("a file where the folder goes") << "" << false;
}

// The cache folder is confined like every storage path: a link in its place, or among its
// folders, is removed (what it points to is left alone) and the cache made anew inside
// storage; no cache file is written elsewhere.
void TestPictureCache::cacheFolderIsConfinedToStorage()
{
    QFETCH(QString, link);
    QFETCH(bool, seenBefore);
    QTemporaryDir work;
    const QString storage = work.filePath(QStringLiteral("storage"));
    const QString outside = work.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(storage) && QDir().mkpath(outside));
    QFile keep(outside + QStringLiteral("/keep.txt"));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("mine");
    keep.close();
    FaultServer server;
    server.setFault(QStringLiteral("/a.png"), FaultServer::Fault::None,
                    TestSupport::png({24, 16}, Qt::red));
    server.setHeaders(QStringLiteral("/a.png"), "Cache-Control: max-age=3600\r\n");
    const QUrl url(server.baseUrl() + QStringLiteral("a.png"));
    if (seenBefore) {
        PictureNetwork first(storage);
        QVERIFY(fetch(url, &first).loaded);
        QVERIFY(first.notices().isEmpty());
    }
    if (link.isEmpty()) {
        QFile file(storage + QStringLiteral("/pictures"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QDir(storage + u'/' + link).removeRecursively();
        QVERIFY(QFile::link(outside, storage + u'/' + link));
    }

    PictureNetwork network(storage);
    QCOMPARE(network.notices().size(), 1);
    const QFileInfo folder(storage + QStringLiteral("/pictures"));
    QVERIFY(folder.isDir() && !folder.isSymLink());
    QVERIFY(fetch(url, &network).loaded);
    QVERIFY(network.holds(url));
    // Nothing outside storage was written or removed.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("keep.txt")});
    QDirIterator files(storage + QStringLiteral("/pictures"), QDir::Files,
                       QDirIterator::Subdirectories);
    QVERIFY(files.hasNext());
    // The next start finds nothing to mend.
    PictureNetwork next(storage);
    QVERIFY(next.notices().isEmpty());
    QVERIFY(next.holds(url));
}

QTEST_GUILESS_MAIN(TestPictureCache)
#include "tst_picturecache.moc"
