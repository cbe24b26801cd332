#include "ModuleFixture.h"

#include "controller/Controller.h"
#include "controller/MusicRemote.h"
#include "events/MusicEvent.h"
#include "model/TrackMetadata.h"
#include "platform/MprisService.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

// The desktop's media player interface on a private session bus (scripts/test.sh starts one),
// driven by a client on a connection of its own, and the window's media keys.
class TestMpris : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void clientDrivesThePlayerThroughMusicEvents();
    void metadataOfThePlayingTrack();
    void changesAreAnnounced();
    void mediaKeys_data();
    void mediaKeys();
    void withoutABusNothingIsPublished();

private:
    QVariant property(const QString &name);
    QDBusMessage call(const QString &method);

    ModuleFixture m_modules;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<MusicRemote> m_remote;
    std::unique_ptr<MprisService> m_service;
    QStringList m_requests;
    QList<int> m_playlist {37690, 37691, 37692};
    qsizetype m_playing = -1;
};

// Receives PropertiesChanged on the client's connection.
class PropertiesWatcher : public QObject
{
    Q_OBJECT

public:
    QList<QVariantMap> changes;

public Q_SLOTS:
    void onChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (interface == MprisService::PLAYER_INTERFACE)
            changes.append(changed);
    }
};

namespace {

const QString CLIENT = QStringLiteral("mpris-test-client");

QDBusConnection client()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, CLIENT);
}

} // namespace

void TestMpris::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
             "no session bus: run the tests through scripts/test.sh");
    QVERIFY(client().isConnected());
    m_modules.writeModule(QStringLiteral("QXApp"),
                          {{"name", "Isla\n Verrin"}, {"identifier", 4712}});
    m_modules.writeModule(
        QStringLiteral("QXTracks"),
        {{"QXTrack[37690]",
          QVariantMap {{"name", "Harbour Lights"}, {"albumID", 5062}, {"length", 243}}},
         {"QXTrack[37691]",
          QVariantMap {{"name", "Salt in the Wires"}, {"albumID", 5062}, {"length", 201}}},
         {"QXTrack[37692]", QVariantMap {{"name", "Tidewater"}}}});
    const QString cover = m_modules.writeImage(QStringLiteral("albums/5062-cover.png"), {8, 8});
    m_modules.writeModule(
        QStringLiteral("QXAlbums"),
        {{"QXAlbum[5062]", QVariantMap {{"name", "Tidewater"}, {"artworkURL", cover}}}});
}

void TestMpris::init()
{
    m_controller = std::make_unique<Controller>();
    m_model = m_modules.load(m_controller.get());
    QVERIFY(m_model);
    m_remote = std::make_unique<MusicRemote>(m_controller.get());
    const Model *model = m_model.get();
    m_service = std::make_unique<MprisService>(
        m_remote.get(), [model](int id) { return TrackMetadata::mpris(*model, id); },
        QStringLiteral("Velmora"));
    QString error;
    QVERIFY2(m_service->publish(QDBusConnection::sessionBus(), &error), qPrintable(error));

    // Answers as the song page does: it owns the player and announces what it plays.
    m_requests.clear();
    m_playing = -1;
    const auto answer = [this](const QString &type) {
        m_controller->listen<MusicEvent>(type, m_remote.get(), [this, type](MusicEvent &) {
            m_requests.append(type);
            if (type == MusicEvent::PAUSE_TRACK) {
                if (m_playing >= 0)
                    m_controller->audioPause(m_playlist.at(m_playing));
                return;
            }
            const qsizetype step = type == MusicEvent::NEXT_TRACK ? 1
                : type == MusicEvent::PREVIOUS_TRACK              ? m_playlist.size() - 1
                                                                  : 0;
            m_playing = (qMax<qsizetype>(m_playing, 0) + step) % m_playlist.size();
            m_controller->audioPlay(m_playlist.at(m_playing));
        });
    };
    for (const QString &type : {MusicEvent::PLAY_TRACK, MusicEvent::PAUSE_TRACK,
                                MusicEvent::NEXT_TRACK, MusicEvent::PREVIOUS_TRACK})
        answer(type);
}

void TestMpris::cleanup()
{
    m_service.reset();
    m_remote.reset();
    m_model.reset();
    m_controller.reset();
}

// Runs f on a thread of its own, as another program would, while this thread serves the bus.
template<typename F>
static auto onClientThread(F f)
{
    decltype(f()) result {};
    std::unique_ptr<QThread> thread(QThread::create([&result, &f] { result = f(); }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    return result;
}

QDBusMessage TestMpris::call(const QString &method)
{
    const QString service = m_service->serviceName();
    return onClientThread([&] {
        QDBusInterface player(service, MprisService::PATH, MprisService::PLAYER_INTERFACE,
                              client());
        return player.call(method);
    });
}

QVariant TestMpris::property(const QString &name)
{
    const QString service = m_service->serviceName();
    const QVariant value = onClientThread([&] {
        QDBusInterface player(service, MprisService::PATH, MprisService::PLAYER_INTERFACE,
                              client());
        return player.property(name.toLatin1().constData());
    });
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value;
}

void TestMpris::clientDrivesThePlayerThroughMusicEvents()
{
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    QCOMPARE(property(QStringLiteral("CanGoNext")).toBool(), true);

    QCOMPARE(call(QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_requests, QStringList {MusicEvent::PLAY_TRACK});
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // Already playing: nothing more to ask.
    call(QStringLiteral("Play"));
    QCOMPARE(m_requests.size(), 1);

    call(QStringLiteral("Pause"));
    QCOMPARE(m_requests.last(), MusicEvent::PAUSE_TRACK);
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));

    call(QStringLiteral("PlayPause"));
    QCOMPARE(m_requests.last(), MusicEvent::PLAY_TRACK);
    call(QStringLiteral("Next"));
    QCOMPARE(m_requests.last(), MusicEvent::NEXT_TRACK);
    QCOMPARE(m_remote->trackID(), 37691);
    call(QStringLiteral("Previous"));
    QCOMPARE(m_requests.last(), MusicEvent::PREVIOUS_TRACK);
    QCOMPARE(m_remote->trackID(), 37690);
    call(QStringLiteral("Stop"));
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
}

void TestMpris::metadataOfThePlayingTrack()
{
    QVERIFY(property(QStringLiteral("Metadata")).toMap().isEmpty());
    call(QStringLiteral("Play"));
    const QVariantMap metadata = property(QStringLiteral("Metadata")).toMap();
    QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(),
             QStringLiteral("Harbour Lights"));
    QCOMPARE(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Tidewater"));
    QCOMPARE(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
             QStringList {QStringLiteral("Isla Verrin")});
    QCOMPARE(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 243LL * 1000000);
    QCOMPARE(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
             QStringLiteral("/org/velmora/track/37690"));
    // The cover is the file in application storage.
    const QUrl art(metadata.value(QStringLiteral("mpris:artUrl")).toString());
    QVERIFY(art.isLocalFile());
    QVERIFY(art.toLocalFile().startsWith(m_modules.storageDir()));
    QVERIFY(QFileInfo(art.toLocalFile()).isFile());

    // A track the album module does not know still has its title, no cover or length.
    call(QStringLiteral("Next"));
    call(QStringLiteral("Next"));
    const QVariantMap bare = property(QStringLiteral("Metadata")).toMap();
    QCOMPARE(bare.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Tidewater"));
    QVERIFY(!bare.contains(QStringLiteral("mpris:artUrl")));
    QVERIFY(!bare.contains(QStringLiteral("mpris:length")));
}

void TestMpris::changesAreAnnounced()
{
    PropertiesWatcher watcher;
    QVERIFY(client().connect(m_service->serviceName(), MprisService::PATH,
                             QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("PropertiesChanged"), &watcher,
                             SLOT(onChanged(QString, QVariantMap, QStringList))));
    // The song page's own play button: the interface follows the announcement alone.
    m_controller->audioPlay(37691);
    QTRY_COMPARE(watcher.changes.size(), 1);
    QCOMPARE(watcher.changes.first().value(QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Playing"));
    m_controller->audioPause(37691);
    QTRY_COMPARE(watcher.changes.size(), 2);
    QCOMPARE(watcher.changes.last().value(QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Paused"));
    QVERIFY(m_requests.isEmpty());
    client().disconnect(m_service->serviceName(), MprisService::PATH,
                        QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), &watcher,
                        SLOT(onChanged(QString, QVariantMap, QStringList)));
}

void TestMpris::mediaKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("playing");
    QTest::addRow("play key toggles")
        << QList<int> {Qt::Key_MediaPlay, Qt::Key_MediaPlay}
        << QStringList {MusicEvent::PLAY_TRACK, MusicEvent::PAUSE_TRACK} << false;
    QTest::addRow("next and previous")
        << QList<int> {Qt::Key_MediaNext, Qt::Key_MediaPrevious}
        << QStringList {MusicEvent::NEXT_TRACK, MusicEvent::PREVIOUS_TRACK} << true;
    QTest::addRow("other keys pass")
        << QList<int> {Qt::Key_Space, Qt::Key_Back} << QStringList() << false;
}

void TestMpris::mediaKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, requests);
    QFETCH(bool, playing);
    QObject window;
    window.installEventFilter(m_remote.get());
    for (const int key : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        const bool taken = MusicRemote::isMediaKey(key);
        QCOMPARE(QCoreApplication::sendEvent(&window, &press), taken);
        QCOMPARE(QCoreApplication::sendEvent(&window, &release), taken);
    }
    QCOMPARE(m_requests, requests);
    QCOMPARE(m_remote->isPlaying(), playing);
}

void TestMpris::withoutABusNothingIsPublished()
{
    MusicRemote remote(m_controller.get());
    MprisService service(&remote, {}, QStringLiteral("Velmora"));
    QString error;
    QVERIFY(!service.publish(QDBusConnection(QStringLiteral("no such connection")), &error));
    QVERIFY(error.startsWith(QLatin1String("no session bus")));
    QVERIFY(!service.isPublished());
    // Music goes on as before.
    m_controller->audioPlay(37690);
    QCOMPARE(service.playbackStatus(), QStringLiteral("Playing"));
}

QTEST_GUILESS_MAIN(TestMpris)
#include "tst_mpris.moc"
