/*
 * Follows commands from a D-Bus client through MprisService, MusicRemote and the music events to
 * whatever plays, and follows the announcements back to the properties the client reads. init
 * builds this chain anew for each test over modules written once in initTestCase, and its
 * listeners answer in place of the song page, noting each request in m_requests. Client calls run
 * on a second thread while the test's own thread turns an event loop, because the service lives in
 * this same process and must be free to reply. songPageFollowsTheInterface sets up a separate
 * chain with the real page and a fake player.
 */
#include "FakeAudioPlayer.h"
#include "ModuleFixture.h"
#include "MusicFixture.h"
#include "TestSupport.h"

#include "controller/Controller.h"
#include "controller/MusicRemote.h"
#include "controller/PlayerController.h"
#include "events/MusicEvent.h"
#include "model/TrackMetadata.h"
#include "pages/SongDetailPage.h"
#include "platform/MprisService.h"
#include "utils/ResizeUtil.h"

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

#include <limits>

// The desktop's media player interface on a private session bus (scripts/test.sh starts one),
// driven by a client on a connection of its own, and the window's media keys.
class TestMpris : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void clientDrivesThePlayerThroughMusicEvents();
    void metadataOfThePlayingTrack();
    void changesAreAnnounced();
    void mediaKeys_data();
    void mediaKeys();
    void trackIdsAreObjectPaths_data();
    void trackIdsAreObjectPaths();
    void withoutABusNothingIsPublished();
    void songPageFollowsTheInterface();

private:
    QVariant property(const QString &name);
    QDBusMessage call(const QString &method);

    ModuleFixture m_modules;
    // This and the next three are built in the order they are declared, each on objects made
    // before it, and cleanup releases them in the opposite order.
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<MusicRemote> m_remote;
    std::unique_ptr<MprisService> m_service;
    // The types of the music events received, in order. A direct call of audioPlay or audioPause
    // adds nothing here, which lets a test tell a request from an announcement.
    QStringList m_requests;
    // The same ids as the records in QXTracks, so each track played from here has metadata.
    QList<int> m_playlist {37690, 37691, 37692};
    // An index into m_playlist, or -1 until something has been played.
    qsizetype m_playing = -1;
};

// Receives PropertiesChanged on the client's connection.
class PropertiesWatcher : public QObject
{
    Q_OBJECT

public:
    QList<QVariantMap> changes;

public Q_SLOTS:
    // One PropertiesChanged signal serves all interfaces at an object path, so the name in the
    // first argument decides whether the change belongs to the player.
    void onChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (interface == MprisService::PLAYER_INTERFACE)
            changes.append(changed);
    }
};

// Receives the player's Seeked signal on the client's connection.
class SeekWatcher : public QObject
{
    Q_OBJECT

public:
    // In microseconds, in order of arrival.
    QList<qlonglong> positions;

public Q_SLOTS:
    void onSeeked(qlonglong position) { positions.append(position); }
};

namespace {

const QString CLIENT = QStringLiteral("mpris-test-client");

// The media controls' metadata of the loaded store's tracks, as the application reads it.
MprisService::MetadataSource metadataOf(const Model &store)
{
    // The function returned below copies sources, but that holds the store's address, so the model
    // must outlive every service that was given this function.
    const TrackMetadata::Sources sources {store.tracks(),
                                          store.app().value(QStringLiteral("name")).toString(),
                                          store.trackCatalog(), &store};
    return [sources](int id) { return TrackMetadata::mpris(sources, id); };
}

QDBusConnection client()
{
    // Qt keeps connections by name: the first call opens this one and later calls get the same
    // connection back. It is separate from sessionBus(), which the service uses, so calls and
    // signals really cross the bus.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, CLIENT);
}

} // namespace

void TestMpris::initTestCase()
{
    // If initTestCase fails, QtTest runs none of the test functions, so a missing bus gives one
    // clear message instead of a failure in each.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
             "no session bus: run the tests through scripts/test.sh");
    QVERIFY(client().isConnected());
    // The line break and blank in the name must reach the client as a single blank;
    // metadataOfThePlayingTrack expects "Isla Verrin" as the artist.
    m_modules.writeModule(QStringLiteral("QXApp"),
                          {{"name", "Isla\n Verrin"}, {"identifier", 4712}});
    // The album is the first whose track list holds the id, whatever the record's albumID says.
    m_modules.writeModule(QStringLiteral("QXMusic"),
                          {{"playableTrackIDs", QVariantList {37690, 37691, 37692}}});
    // The three tracks differ on purpose: 37690 names an album other than the one listing it,
    // 37691 names none, and 37692 has neither a length nor an album that lists it.
    m_modules.writeModule(
        QStringLiteral("QXTracks"),
        {{"QXTrack[37690]",
          QVariantMap {{"name", "Harbour Lights"}, {"albumID", 5063}, {"length", 243}}},
         {"QXTrack[37691]", QVariantMap {{"name", "Salt in the Wires"}, {"length", 201}}},
         {"QXTrack[37692]", QVariantMap {{"name", "Tidewater"}}}});
    const QString cover = m_modules.writeImage(QStringLiteral("albums/5062-cover.png"), {8, 8});
    // The album holds its track ids as strings while QXMusic holds them as numbers, and the lookup
    // has to match them all the same.
    m_modules.writeModule(
        QStringLiteral("QXAlbums"),
        {{"QXAlbum[5062]",
          QVariantMap {{"name", "Tidewater"},
                       {"artworkURL", cover},
                       {"trackIDs", QVariantList {"37690", "37691"}}}},
         {"QXAlbum[5063]", QVariantMap {{"name", "Elsewhere"}, {"trackIDs", QVariantList {}}}}});
}

void TestMpris::init()
{
    m_controller = std::make_unique<Controller>();
    m_model = m_modules.load(m_controller.get());
    QVERIFY(m_model);
    m_remote = std::make_unique<MusicRemote>(m_controller.get());
    m_service = std::make_unique<MprisService>(m_remote.get(), metadataOf(*m_model),
                                               QStringLiteral("Velmora"));
    QString error;
    QVERIFY2(m_service->publish(QDBusConnection::sessionBus(), &error), qPrintable(error));

    // Answers as the song page does: it owns the player and announces what it plays.
    m_requests.clear();
    m_playing = -1;
    // Registers one listener. type is copied into it because the reference from the loop below
    // ends with init, while the listener goes on being called.
    const auto answer = [this](const EventType<MusicEvent> &type) {
        m_controller->listen<MusicEvent>(type, m_remote.get(), [this, type](MusicEvent &) {
            m_requests.append(type);
            if (type == MusicEvent::PAUSE_TRACK) {
                // A pause before anything has played is noted as a request but announces nothing,
                // as there is no track to name.
                if (m_playing >= 0)
                    m_controller->audioPause(m_playlist.at(m_playing));
                return;
            }
            // Going back is written as going forward by size - 1, which keeps the sum from turning
            // negative: with three tracks, index 0 gives (0 + 2) % 3 = 2 and index 1 gives 0.
            const qsizetype step = type == MusicEvent::NEXT_TRACK ? 1
                : type == MusicEvent::PREVIOUS_TRACK              ? m_playlist.size() - 1
                                                                  : 0;
            // Before the first track -1 counts as 0, so Play starts at 37690 and Next at 37691.
            // Play keeps the index once there is one, and so resumes the paused track.
            m_playing = (qMax<qsizetype>(m_playing, 0) + step) % m_playlist.size();
            // This announcement, not the request, is what makes the remote report a track as
            // playing.
            m_controller->audioPlay(m_playlist.at(m_playing));
        });
    };
    for (const auto &type : {MusicEvent::PLAY_TRACK, MusicEvent::PAUSE_TRACK,
                             MusicEvent::NEXT_TRACK, MusicEvent::PREVIOUS_TRACK})
        answer(type);
}

void TestMpris::cleanup()
{
    // The service goes first, since it holds the remote's address and a function that reads the
    // model. The controller goes last, because the model and the remote were both built on it.
    m_service.reset();
    m_remote.reset();
    m_model.reset();
    m_controller.reset();
}

// Runs f on a thread of its own, as another program would, while this thread serves the bus.
template<typename F>
static auto onClientThread(F f)
{
    // Written on the other thread and read after the loop has ended, so the two threads do not use
    // it at the same time.
    decltype(f()) result {};
    std::unique_ptr<QThread> thread(QThread::create([&result, &f] { result = f(); }));
    QEventLoop loop;
    // Connected before the thread starts: a short f could otherwise finish first, and the loop
    // would never be told to quit.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // Keeps this thread handling events, which is how the service gets to answer. Blocking here
    // instead would leave the client waiting for a reply until its call timed out.
    loop.exec();
    return result;
}

static QDBusMessage callOn(const QString &service, const QString &method)
{
    return onClientThread([&] {
        // Built on the client's thread too, because making a QDBusInterface may already ask the
        // service to describe itself and wait for the answer.
        QDBusInterface player(service, MprisService::PATH, MprisService::PLAYER_INTERFACE,
                              client());
        return player.call(method);
    });
}

static QVariant propertyOf(const QString &service, const QString &name)
{
    const QVariant value = onClientThread([&] {
        QDBusInterface player(service, MprisService::PATH, MprisService::PLAYER_INTERFACE,
                              client());
        return player.property(name.toLatin1().constData());
    });
    // A dictionary such as Metadata arrives still packed as a QDBusArgument and has to be cast to
    // a map; simple values come ready to use.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value;
}

QDBusMessage TestMpris::call(const QString &method)
{
    return callOn(m_service->serviceName(), method);
}

QVariant TestMpris::property(const QString &name)
{
    return propertyOf(m_service->serviceName(), name);
}

void TestMpris::clientDrivesThePlayerThroughMusicEvents()
{
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    QCOMPARE(property(QStringLiteral("CanGoNext")).toBool(), true);

    // An error would also come back as a message, so its type is checked and not just its arrival.
    QCOMPARE(call(QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_requests, QStringList {MusicEvent::PLAY_TRACK});
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // Already playing: nothing more to ask.
    call(QStringLiteral("Play"));
    // The count shows that the second Play was swallowed before it became an event; the listener
    // would have noted it.
    QCOMPARE(m_requests.size(), 1);

    call(QStringLiteral("Pause"));
    QCOMPARE(m_requests.last(), MusicEvent::PAUSE_TRACK);
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));

    call(QStringLiteral("PlayPause"));
    QCOMPARE(m_requests.last(), MusicEvent::PLAY_TRACK);
    call(QStringLiteral("Next"));
    QCOMPARE(m_requests.last(), MusicEvent::NEXT_TRACK);
    // From index 0 the listener steps to 1; the Previous below takes (1 + 2) % 3 = 0, back to
    // 37690.
    QCOMPARE(m_remote->trackID(), 37691);
    call(QStringLiteral("Previous"));
    QCOMPARE(m_requests.last(), MusicEvent::PREVIOUS_TRACK);
    QCOMPARE(m_remote->trackID(), 37690);
    call(QStringLiteral("Stop"));
    // Stop ends as Paused. Stopped, seen at the start of this test, is the status while no track
    // has been announced.
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    // Stop while paused leaves it paused.
    const qsizetype asked = m_requests.size();
    call(QStringLiteral("Stop"));
    QCOMPARE(property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    // The status is the same either way, so it takes the count to show that no second pause was
    // asked for.
    QCOMPARE(m_requests.size(), asked);
}

void TestMpris::metadataOfThePlayingTrack()
{
    // Before the first track the map is empty, rather than filled with blank values.
    QVERIFY(property(QStringLiteral("Metadata")).toMap().isEmpty());
    call(QStringLiteral("Play"));
    const QVariantMap metadata = property(QStringLiteral("Metadata")).toMap();
    QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(),
             QStringLiteral("Harbour Lights"));
    // This is album 5062, which lists 37690. Going by the track's own albumID would give
    // Elsewhere.
    QCOMPARE(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Tidewater"));
    QCOMPARE(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
             QStringList {QStringLiteral("Isla Verrin")});
    // The record counts seconds and the interface microseconds: 243 becomes 243,000,000.
    QCOMPARE(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 243LL * 1000000);
    QCOMPARE(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
             QStringLiteral("/org/velmora/track/37690"));
    // The cover is the file in application storage.
    const QUrl art(metadata.value(QStringLiteral("mpris:artUrl")).toString());
    QVERIFY(art.isLocalFile());
    QVERIFY(art.toLocalFile().startsWith(m_modules.storageDir()));
    QVERIFY(QFileInfo(art.toLocalFile()).isFile());

    // A track an album lists has that album, without an albumID of its own.
    call(QStringLiteral("Next"));
    QCOMPARE(property(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:album")),
             QVariant(QStringLiteral("Tidewater")));
    // A track no album lists still has its title, no album, cover or length.
    call(QStringLiteral("Next"));
    const QVariantMap bare = property(QStringLiteral("Metadata")).toMap();
    // Here Tidewater is the track's own name. Album 5062 shares it but does not list 37692, so the
    // checks below make sure that the album was not matched by name.
    QCOMPARE(bare.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Tidewater"));
    QVERIFY(!bare.contains(QStringLiteral("xesam:album")));
    QVERIFY(!bare.contains(QStringLiteral("mpris:artUrl")));
    QVERIFY(!bare.contains(QStringLiteral("mpris:length")));
}

void TestMpris::changesAreAnnounced()
{
    PropertiesWatcher watcher;
    // The watcher lives on this thread, so its slot runs while QTRY_COMPARE turns the event loop;
    // a plain comparison right after the change could come too early.
    QVERIFY(client().connect(m_service->serviceName(), MprisService::PATH,
                             QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("PropertiesChanged"), &watcher,
                             SLOT(onChanged(QString, QVariantMap, QStringList))));
    // The song page's own play button: the interface follows the announcement alone.
    const auto title = [](const QVariantMap &change) {
        // The metadata is a map inside the map of changes, and is still packed when it arrives.
        return qdbus_cast<QVariantMap>(change.value(QStringLiteral("Metadata")))
            .value(QStringLiteral("xesam:title"))
            .toString();
    };
    m_controller->audioPlay(37691);
    // The single signal must hold both the status and the metadata; sent as two, the first would
    // lack one of them and the later counts would not fit.
    QTRY_COMPARE(watcher.changes.size(), 1);
    QCOMPARE(watcher.changes.first().value(QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Playing"));
    QCOMPARE(title(watcher.changes.first()), QStringLiteral("Salt in the Wires"));
    m_controller->audioPause(37691);
    QTRY_COMPARE(watcher.changes.size(), 2);
    QCOMPARE(watcher.changes.last().value(QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Paused"));
    // Another track: its metadata is announced with it.
    m_controller->audioPlay(37692);
    QTRY_COMPARE(watcher.changes.size(), 3);
    QCOMPARE(title(watcher.changes.last()), QStringLiteral("Tidewater"));
    // The state was followed from announcements alone, and the interface must not answer them with
    // requests of its own.
    QVERIFY(m_requests.isEmpty());
    // The client's connection stays open for the following tests, so the subscription is taken
    // back here.
    client().disconnect(m_service->serviceName(), MprisService::PATH,
                        QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), &watcher,
                        SLOT(onChanged(QString, QVariantMap, QStringList)));
}

void TestMpris::mediaKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("repeats"); // auto-repeated presses while each key is held
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("playing");
    QTest::addRow("play key toggles")
        << QList<int> {Qt::Key_MediaPlay, Qt::Key_MediaPlay} << 0
        << QStringList {MusicEvent::PLAY_TRACK, MusicEvent::PAUSE_TRACK} << false;
    QTest::addRow("next and previous")
        << QList<int> {Qt::Key_MediaNext, Qt::Key_MediaPrevious} << 0
        << QStringList {MusicEvent::NEXT_TRACK, MusicEvent::PREVIOUS_TRACK} << true;
    // The first press starts the track. If its repeats counted, the three of them would toggle to
    // pause, play and pause again, and the row would end up paused.
    QTest::addRow("a held play key acts once")
        << QList<int> {Qt::Key_MediaPlay} << 3 << QStringList {MusicEvent::PLAY_TRACK} << true;
    QTest::addRow("other keys pass")
        << QList<int> {Qt::Key_Space, Qt::Key_Back} << 0 << QStringList() << false;
}

void TestMpris::mediaKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, repeats);
    QFETCH(QStringList, requests);
    QFETCH(bool, playing);
    // A plain object is enough in place of a window, as the remote sees the events through its
    // filter.
    QObject window;
    window.installEventFilter(m_remote.get());
    for (const int key : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        const bool taken = MusicRemote::isMediaKey(key);
        // A plain QObject does not handle key events, so sendEvent returns true exactly when the
        // filter took the event. Keys that are not media keys must go on to the window.
        QCOMPARE(QCoreApplication::sendEvent(&window, &press), taken);
        for (int i = 0; i < repeats; ++i) {
            // The last argument marks the press as auto-repeated. It is still taken, so that the
            // window does not see half of a media key, but makes no request.
            QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QCOMPARE(QCoreApplication::sendEvent(&window, &held), taken);
        }
        QCOMPARE(QCoreApplication::sendEvent(&window, &release), taken);
    }
    QCOMPARE(m_requests, requests);
    QCOMPARE(m_remote->isPlaying(), playing);
}

void TestMpris::trackIdsAreObjectPaths_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("path");
    QTest::addRow("positive") << 37690 << "/org/velmora/track/37690";
    // An element of an object path may hold only letters, digits and underscores, so the minus
    // sign has to be written in another way, here as n.
    QTest::addRow("negative") << -5 << "/org/velmora/track/n5";
    // 2147483648 does not fit in an int, so this path cannot be made by negating the id as an int
    // first.
    QTest::addRow("lowest") << std::numeric_limits<int>::min() << "/org/velmora/track/n2147483648";
}

// Every id is written as a valid object path: one that is not would make the whole metadata
// unreadable over the bus.
void TestMpris::trackIdsAreObjectPaths()
{
    QFETCH(int, id);
    QFETCH(QString, path);
    // Every id the list may hold, with or without a record in the modules.
    m_service.reset();
    MprisService service(
        m_remote.get(),
        [](int) {
            // Gives every id a title, so each row of the test has metadata to send along with its
            // path.
            return QVariantMap {{"xesam:title", "A track"}};
        },
        QStringLiteral("Velmora"));
    QString error;
    QVERIFY2(service.publish(QDBusConnection::sessionBus(), &error), qPrintable(error));
    m_controller->audioPlay(id);
    const QVariantMap metadata
        = propertyOf(service.serviceName(), QStringLiteral("Metadata")).toMap();
    // Reading the title first shows that the map as a whole came through, before the path itself
    // is compared.
    QVERIFY(!metadata.value(QStringLiteral("xesam:title")).toString().isEmpty());
    QCOMPARE(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(), path);
    // Dropping the sign would give valid paths too, but 5 and -5 would then share one.
    QVERIFY(MprisService::trackPath(5) != MprisService::trackPath(-5));
}

void TestMpris::withoutABusNothingIsPublished()
{
    MusicRemote remote(m_controller.get());
    MprisService service(&remote, {}, QStringLiteral("Velmora"));
    QString error;
    // A QDBusConnection made from a name nobody has opened is simply not connected, which gives
    // the same state as a desktop without a bus.
    QVERIFY(!service.publish(QDBusConnection(QStringLiteral("no such connection")), &error));
    QVERIFY(error.startsWith(QLatin1String("no session bus")));
    QVERIFY(!service.isPublished());
    // Music goes on as before.
    m_controller->audioPlay(37690);
    // Asked of the object itself, as there is no bus to ask through. The service must go on
    // following the remote although it was never published.
    QCOMPARE(service.playbackStatus(), QStringLiteral("Playing"));
}

// The real song page with its player faked: the interface's calls reach the player, and what the
// page plays is what the interface reports.
void TestMpris::songPageFollowsTheInterface()
{
    using F = MusicFixture;
    // One player per connection's object path: this one takes the fixture's place.
    m_service.reset();
    ResizeUtil::setScreenSize(QSize(480, 800));
    MusicFixture music;
    const QString cover = music.writeImage(QStringLiteral("albums/h.png"), QSize(16, 16));
    music.write(QVariantList {21, 22, 23},
                {{"QXAlbum[2]", F::album("Harbour", {"21", "22", "23"}, {}, cover)}},
                {{"QXTrack[21]", F::track("One")},
                 {"QXTrack[22]", F::track("Two")},
                 {"QXTrack[23]", F::track("Three")}});
    Model *store = music.loadStore();
    QVERIFY(store);
    // player keeps the ownership and is declared before songs, so the fake is destroyed after the
    // controller that holds its address.
    auto player = std::make_unique<FakeAudioPlayer>();
    FakeAudioPlayer *fake = player.get();
    PlayerController songs(music.playerContext(), fake);
    auto *page = new SongDetailPage(store, &music.bus, QStringLiteral("songDetails"), 0, &songs);
    music.stage.root()->addChild(page);
    // This remote hangs on the fixture's bus, not on m_controller, so the listeners from init take
    // no part and the page has to answer the requests itself.
    MusicRemote remote(&music.bus);
    remote.setPlayer(&songs);
    MprisService mpris(&remote, metadataOf(*store), QStringLiteral("Velmora"));
    QString error;
    QVERIFY2(mpris.publish(QDBusConnection::sessionBus(), &error), qPrintable(error));
    const QString name = mpris.serviceName();
    const auto title = [&name] {
        return propertyOf(name, QStringLiteral("Metadata"))
            .toMap()
            .value(QStringLiteral("xesam:title"))
            .toString();
    };
    const auto status
        = [&name] { return propertyOf(name, QStringLiteral("PlaybackStatus")).toString(); };
    // Checks the file as well as the state, so a wrong track fails even while music plays. The
    // slash in names such as "/21.mp3" keeps a longer number ending in 21 from matching.
    const auto playing = [fake](const char *file) {
        return fake->isPlaying() && fake->plays.last().url.path().endsWith(QLatin1String(file));
    };

    callOn(name, QStringLiteral("Play"));
    QVERIFY(playing("/21.mp3"));
    QCOMPARE(status(), QStringLiteral("Playing"));
    QCOMPARE(title(), QStringLiteral("One"));

    callOn(name, QStringLiteral("Next"));
    QVERIFY(playing("/22.mp3"));
    // fresh tells a start from the beginning from a resumed track; the end of this test shows the
    // other case.
    QVERIFY(fake->plays.last().fresh);
    QCOMPARE(title(), QStringLiteral("Two"));
    // Leaves the track three seconds in, so that a later start at this place instead of at 0 would
    // be noticed.
    fake->advance(3000);
    callOn(name, QStringLiteral("Pause"));
    QVERIFY(!fake->isPlaying());
    QCOMPARE(status(), QStringLiteral("Paused"));
    QCOMPARE(title(), QStringLiteral("Two"));

    // Back onto the track the page shows: it starts from its beginning, not from where the
    // paused one stopped.
    callOn(name, QStringLiteral("Previous"));
    QVERIFY(playing("/21.mp3"));
    QVERIFY(fake->plays.last().fresh);
    QCOMPARE(fake->plays.last().position, 0);
    QCOMPARE(status(), QStringLiteral("Playing"));
    // And past the first, round to the last.
    callOn(name, QStringLiteral("Previous"));
    // The list runs 21, 22, 23, so one step back from 21 wraps round to 23.
    QVERIFY(playing("/23.mp3"));
    QCOMPARE(title(), QStringLiteral("Three"));

    // The place in the track: read, moved to, moved by; each move is announced.
    QCOMPARE(propertyOf(name, QStringLiteral("CanSeek")).toBool(), true);
    fake->advance(1500);
    // The player counts milliseconds and the interface microseconds: 1500 is read as 1,500,000.
    QCOMPARE(propertyOf(name, QStringLiteral("Position")).toLongLong(), 1500000LL);
    SeekWatcher seeks;
    QVERIFY(client().connect(name, MprisService::PATH, MprisService::PLAYER_INTERFACE,
                             QStringLiteral("Seeked"), &seeks, SLOT(onSeeked(qlonglong))));
    const QDBusObjectPath current = MprisService::trackPath(23);
    // SetPosition takes a track and an absolute place. The argument types matter on the bus:
    // fromValue sends the path as an object path rather than a string, and the place must be a
    // 64-bit integer.
    onClientThread([&] {
        QDBusInterface player(name, MprisService::PATH, MprisService::PLAYER_INTERFACE, client());
        return player.call(QStringLiteral("SetPosition"), QVariant::fromValue(current),
                           qlonglong(4000000));
    });
    QCOMPARE(fake->plays.last().position, 4000);
    QTRY_COMPARE(seeks.positions, QList<qlonglong> {4000000});
    // Seek, unlike SetPosition, moves by an offset from the present place.
    const auto seekBy = [&name](qlonglong offset) {
        return onClientThread([&] {
            QDBusInterface player(name, MprisService::PATH, MprisService::PLAYER_INTERFACE,
                                  client());
            return player.call(QStringLiteral("Seek"), offset);
        });
    };
    // One second back from 4,000 ms gives 3,000.
    seekBy(-1000000);
    QCOMPARE(fake->plays.last().position, 3000);
    // A minute back from three seconds would land before the start, so the place stops at 0.
    seekBy(-60000000);
    QCOMPARE(fake->plays.last().position, 0);
    // Seeked carries the place reached and not the offset asked for, so the last move is announced
    // as 0.
    QTRY_COMPARE(seeks.positions, (QList<qlonglong> {4000000, 3000000, 0}));
    // Another track's id is not this one: nothing moves.
    const QDBusObjectPath other = MprisService::trackPath(21);
    onClientThread([&] {
        QDBusInterface player(name, MprisService::PATH, MprisService::PLAYER_INTERFACE, client());
        return player.call(QStringLiteral("SetPosition"), QVariant::fromValue(other),
                           qlonglong(2000000));
    });
    // SetPosition names its track so that a request meant for another one is ignored; the
    // 2,000,000 sent with track 21 must leave 23 where it was.
    QCOMPARE(fake->plays.last().position, 0);
    // Paused, a move sets where it resumes (the page showing the playing track).
    music.bus.gotoPage(QStringLiteral("songDetails"));
    callOn(name, QStringLiteral("Pause"));
    // The place was 0, so this moves it to 2.5 seconds. While paused no new play is started, and
    // the place has to be remembered until Play.
    seekBy(2500000);
    QCOMPARE(propertyOf(name, QStringLiteral("Position")).toLongLong(), 2500000LL);
    callOn(name, QStringLiteral("Play"));
    QCOMPARE(fake->plays.last().position, 2500);
    // Play takes up the paused track at 2,500 ms instead of starting it again, so fresh is false
    // here.
    QVERIFY(!fake->plays.last().fresh);
}

QTEST_MAIN(TestMpris)
#include "tst_mpris.moc"
