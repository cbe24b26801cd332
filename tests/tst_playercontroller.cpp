// The music without a page: the player controller over a fake player, its catalogue made from
// modules in memory, on a bus of its own.

#include "PlaybackRows.h"

#include "controller/Controller.h"
#include "controller/PlayerController.h"
#include "events/MusicEvent.h"
#include "model/music/TrackCatalog.h"

#include <QtTest>

namespace {

// Music, albums and tracks modules over these ids, every track in one album.
std::shared_ptr<const TrackCatalog> catalogOf(const QVariantList &ids)
{
    QVariantList albumIDs;
    QVariantList records;
    QVariantMap byID;
    for (const QVariant &id : ids) {
        const QString text = id.toString();
        if (!albumIDs.contains(text))
            albumIDs << text;
        records << QVariantMap {{"id", id}, {"name", QString("Track " + text)}};
        byID.insert(text,
                    QVariantMap {{"streamLink", QString("http://127.0.0.1:1/" + text + ".mp3")}});
    }
    return std::make_shared<const TrackCatalog>(
        QVariantMap {{"playableTrackIDs", ids}},
        QVariantMap {
            {"albumArray", QVariantList {QVariantMap {{"name", "Album"}, {"trackIDs", albumIDs}}}}},
        QVariantMap {{"trackArray", records}, {"track", byID}});
}

QUrl sourceOf(int id)
{
    return QUrl(QStringLiteral("http://127.0.0.1:1/%1.mp3").arg(id));
}

} // namespace

class TestPlayerController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Controller> m_bus;
    std::unique_ptr<FakeAudioPlayer> m_player;
    std::unique_ptr<PlayerController> m_music;
    std::shared_ptr<const TrackCatalog> m_tracks;
    QList<std::function<void()>> m_alerts;
    QString m_lastMusic;
    int m_lastMusicTrack = -1;

    void build(const QVariantList &ids)
    {
        m_tracks = catalogOf(ids);
        m_music = std::make_unique<PlayerController>(
            PlayerController::Context {m_bus.get(), m_tracks, &sourceOf}, m_player.get());
        m_music->setAlertOpener(
            [this](const QString &, const QString &text, std::function<void()> onClosed) {
                QCOMPARE(text, PlayerController::ALERT_TEXT);
                m_alerts << onClosed;
            });
    }

    [[nodiscard]] PlaybackRows::Stage stage()
    {
        return {*m_bus, *m_music, *m_player, m_alerts, {}};
    }
    void run(const QString &step, const int *ids) { stage().run(step, ids); }
    QString describeLastPlay(const int *ids, int count)
    {
        return stage().describeLastPlay(ids, count);
    }
    void open(int id) { stage().open(id); }

private Q_SLOTS:
    void init()
    {
        m_bus = std::make_unique<Controller>();
        m_player = std::make_unique<FakeAudioPlayer>();
        for (const auto &type : {MusicEvent::AUDIO_PLAY, MusicEvent::AUDIO_PAUSE}) {
            m_bus->listen<MusicEvent>(type, this, [this, type](MusicEvent &e) {
                m_lastMusic = type;
                m_lastMusicTrack = e.trackID;
            });
        }
    }
    void cleanup()
    {
        m_music.reset();
        m_player.reset();
        m_bus.reset();
        m_alerts.clear();
        m_lastMusic.clear();
        m_lastMusicTrack = -1;
    }

    // The song page's table, with no page: "control" is what the controller says the page
    // shows.
    void playback_data() { PlaybackRows::add(); }
    void playback()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, lastPlay);
        QFETCH(int, view);
        QFETCH(QString, control);
        QFETCH(QString, announced);
        QFETCH(int, alerts);
        const int *ids = PlaybackRows::IDS;
        build({ids[0], ids[1], ids[2], ids[3]});
        QSignalSpy views(m_music.get(), &PlayerController::viewChanged);
        for (const QString &step : std::as_const(steps))
            run(step, ids);

        QCOMPARE(describeLastPlay(ids, 4), lastPlay);
        QCOMPARE(m_music->viewIndex(), qsizetype(view));
        const bool opened = steps.first().startsWith("open");
        QCOMPARE(m_music->viewTrack(), opened ? ids[view] : 0);
        // The page is told what to show whenever it is asked for, and only then.
        QCOMPARE(views.isEmpty(), !opened);
        if (opened)
            QCOMPARE(views.last().at(0).value<qsizetype>(), qsizetype(view));
        QCOMPARE(m_music->isViewPlaying(), control == "pause");
        QCOMPARE(m_lastMusic, announced);
        if (!announced.isEmpty())
            QCOMPARE(m_lastMusicTrack, m_music->playTrack());
        QCOMPARE(m_alerts.size(), alerts);
        for (const FakeAudioPlayer::Play &play : std::as_const(m_player->plays))
            QCOMPARE(play.volume, PlayerController::VOLUME);
    }

    // The media controls' next and previous move what plays, round the ends, each track from
    // its beginning; the page keeps showing what it showed.
    void remote_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("lastPlay");
        QTest::addColumn<int>("view");
        QTest::addRow("next from idle plays the second")
            << QStringList {"playnext"} << "fresh:1@0" << 0;
        QTest::addRow("previous from idle plays the last")
            << QStringList {"playprev"} << "fresh:3@0" << 0;
        QTest::addRow("next on the last plays the first")
            << QStringList {"open:3", "play", "playnext"} << "fresh:0@0" << 3;
        QTest::addRow("next while paused starts the next from 0")
            << QStringList {"open:1", "play", "advance:900", "pause", "playnext"} << "fresh:2@0"
            << 1;
        QTest::addRow("previous back onto a paused entry starts it from 0")
            << QStringList {"open:1", "play", "advance:900", "pause", "playnext", "playprev"}
            << "fresh:1@0" << 1;
    }
    void remote()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, lastPlay);
        QFETCH(int, view);
        const int *ids = PlaybackRows::IDS;
        build({ids[0], ids[1], ids[2], ids[3]});
        for (const QString &step : std::as_const(steps))
            run(step, ids);
        QCOMPARE(describeLastPlay(ids, 4), lastPlay);
        QCOMPARE(m_music->viewIndex(), qsizetype(view));
        QVERIFY(!m_music->isPaused());
        QCOMPARE(m_lastMusic, QStringLiteral("AUDIO_PLAY"));
    }

    // A track listed twice: a request for its id shows its first entry, and previous, next and
    // the end of a track go on from the entry shown or played, not from another with that id.
    void repeatedTrack_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("lastPlay"); // entries by their first id's place
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("playIndex");
        QTest::addRow("a request for the id shows its first entry")
            << QStringList {"openid:11"} << "" << 0 << 0;
        QTest::addRow("next from the first entry of the id")
            << QStringList {"openid:11", "next"} << "" << 1 << 0;
        QTest::addRow("previous from the first entry of the id")
            << QStringList {"openid:11", "prev"} << "" << 3 << 0;
        QTest::addRow("the end of its first entry plays the entry after it")
            << QStringList {"openid:11", "play", "end"} << "fresh:1@0" << 0 << 1;
        QTest::addRow("its second entry, reached by next, plays on to the last")
            << QStringList {"openid:11", "next", "next", "play", "end"} << "fresh:3@0" << 2 << 3;
    }
    void repeatedTrack()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, lastPlay);
        QFETCH(int, view);
        QFETCH(int, playIndex);
        static constexpr int ids[] = {11, 12, 11, 13};
        build({11, 12, 11, 13});
        for (const QString &step : std::as_const(steps))
            run(step, ids);
        QCOMPARE(describeLastPlay(ids, 4), lastPlay);
        QCOMPARE(m_music->viewIndex(), qsizetype(view));
        QCOMPARE(m_music->viewTrack(), ids[view]);
        QCOMPARE(m_music->playIndex(), qsizetype(playIndex));
    }

    // One failure, one alert, however often the player reports it before the alert is closed;
    // a closed alert leaves the music paused at the beginning of the track.
    void failure()
    {
        build({11, 12});
        open(11);
        m_music->play();
        m_player->advance(700);
        m_player->fail();
        QVERIFY(m_music->hasFailed());
        QCOMPARE(m_alerts.size(), 1);
        // Until it is closed the page still offers pause.
        QVERIFY(m_music->isViewPlaying());
        m_alerts.last()();
        QVERIFY(m_music->isPaused());
        QVERIFY(!m_player->isPlaying());
        QCOMPARE(m_music->resumePosition(), 0);
        QCOMPARE(m_lastMusic, QStringLiteral("AUDIO_PAUSE"));
        QCOMPARE(m_lastMusicTrack, 11);
        // A closed alert whose controller has gone does nothing.
        m_player->fail();
        const std::function<void()> late = m_alerts.last();
        m_music.reset();
        late();
    }

    // The player is told which track follows the playing one, round the end of the list; when
    // it takes over, the list moves on with no new load, and the media controls are told.
    void handOver()
    {
        const int *ids = PlaybackRows::IDS;
        build({ids[0], ids[1], ids[2], ids[3]});
        open(ids[2]);
        m_music->play();
        QCOMPARE(m_player->next, sourceOf(ids[3]));
        QVERIFY(m_player->handOver());
        QCOMPARE(m_music->playIndex(), qsizetype(3));
        QCOMPARE(m_music->playTrack(), ids[3]);
        QCOMPARE(m_player->plays.size(), 1);
        QCOMPARE(m_lastMusic, QStringLiteral("AUDIO_PLAY"));
        QCOMPARE(m_lastMusicTrack, ids[3]);
        // The page shows what it showed; its control is play, as the playing track is another.
        QCOMPARE(m_music->viewIndex(), qsizetype(2));
        QVERIFY(!m_music->isViewPlaying());
        QCOMPARE(m_player->next, sourceOf(ids[0]));
        QVERIFY(m_player->handOver());
        QCOMPARE(m_music->playIndex(), qsizetype(0));
        // A pause and a play of the entry now playing ("Now Playing" shows it) resume it where
        // it was.
        m_bus->gotoPage(QStringLiteral("music"));
        m_bus->gotoPage(QStringLiteral("songDetails"));
        QCOMPARE(m_music->viewIndex(), qsizetype(0));
        m_player->advance(700);
        m_music->pause();
        m_music->play();
        QCOMPARE(describeLastPlay(ids, 4), QStringLiteral("resume:0@700"));
        QCOMPARE(m_player->next, sourceOf(ids[1]));
    }

    // While the stream buffers, a playing track waits; a paused one does not.
    void waiting()
    {
        build({11, 12});
        QSignalSpy changes(m_music.get(), &PlayerController::stateChanged);
        m_music->play();
        QVERIFY(!m_music->isWaiting());
        m_player->setBuffering(true);
        QVERIFY(m_music->isWaiting());
        QVERIFY(changes.size() >= 2);
        m_music->pause();
        QVERIFY(!m_music->isWaiting());
        m_music->play();
        QVERIFY(m_music->isWaiting());
        m_player->setBuffering(false);
        QVERIFY(!m_music->isWaiting());
    }

    // Seeking: a playing track plays on from there, a paused one resumes there, even while
    // another entry is shown; nothing before the first load.
    void seeking()
    {
        build({11, 12});
        QSignalSpy seeks(m_music.get(), &PlayerController::seeked);
        m_music->setPosition(900);
        QVERIFY(seeks.isEmpty());
        m_music->play();
        m_music->setPosition(3000);
        QCOMPARE(describeLastPlay(PlaybackRows::IDS, 2), QStringLiteral("resume:0@3000"));
        QCOMPARE(m_music->position(), 3000);
        m_music->pause();
        m_music->setPosition(-40);
        QCOMPARE(m_music->position(), 0);
        m_music->setPosition(1200);
        m_music->play();
        QCOMPARE(describeLastPlay(PlaybackRows::IDS, 2), QStringLiteral("resume:0@1200"));
        QCOMPARE(seeks.size(), 3);
        QCOMPARE(seeks.last().at(0).toLongLong(), 1200);
        // The media controls move the paused track while the page shows the next one.
        m_music->pause();
        m_music->viewNext();
        m_music->setPosition(2500);
        QCOMPARE(m_music->position(), 2500);
        m_music->playAll();
        QCOMPARE(describeLastPlay(PlaybackRows::IDS, 2), QStringLiteral("resume:0@2500"));
        // Only that once: a later pause and play from the list with the next one shown starts
        // again.
        m_music->pause();
        m_music->playAll();
        QCOMPARE(describeLastPlay(PlaybackRows::IDS, 2), QStringLiteral("fresh:0@0"));
    }

    // An empty list plays nothing and shows nothing.
    void emptyList()
    {
        build({});
        QSignalSpy views(m_music.get(), &PlayerController::viewChanged);
        for (const char *step : {"play", "next", "prev", "playall", "playnext", "playprev"})
            run(QString::fromLatin1(step), nullptr);
        m_player->finish();
        QVERIFY(m_player->plays.isEmpty());
        QVERIFY(views.isEmpty());
        QVERIFY(m_music->isPaused());
    }

    // The shell's warm-up reaches the player and plays nothing.
    void warmUp()
    {
        build({11});
        m_music->warmUp();
        QCOMPARE(m_player->prepares, 1);
        QVERIFY(m_player->plays.isEmpty());
        QVERIFY(m_player->source().isEmpty());
    }
};

QTEST_MAIN(TestPlayerController)
#include "tst_playercontroller.moc"
