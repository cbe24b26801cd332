// The real player end to end: Qt Multimedia streams from the demo backend's nginx into the
// sound server that the test run provides (a PulseAudio null sink), and the song page drives it.

#include "DemoBackend.h"
#include "FaultServer.h"
#include "MusicFixture.h"
#include "TestSupport.h"

#include "controller/PlayerController.h"
#include "events/MusicEvent.h"
#include "pages/SongDetailPage.h"
#include "platform/MediaAudioPlayer.h"
#include "utils/ResizeUtil.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

bool soundServerAnswers()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit
        && pactl.exitCode() == 0;
}

QString pactlList(const QString &what)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), what});
    pactl.waitForFinished(5000);
    return QString::fromLocal8Bit(pactl.readAllStandardOutput());
}

// The loudest sample that reaches the null sink's monitor over that many milliseconds.
int peakOnSink(int ms)
{
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), QStringLiteral("nullsink.monitor"), QStringLiteral("--raw"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                 QStringLiteral("--channels=2")});
    if (!parec.waitForStarted(3000))
        return -1;
    QTest::qWait(ms);
    const QByteArray pcm = parec.readAllStandardOutput();
    parec.kill();
    parec.waitForFinished(3000);
    int peak = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
    return peak;
}

} // namespace

class TestAudio : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        // The sound server listens in the test run's runtime dir; the offscreen set-up below
        // gives the test a private one.
        const QByteArray shared = qgetenv("XDG_RUNTIME_DIR");
        if (!shared.isEmpty() && !qEnvironmentVariableIsSet("PULSE_SERVER"))
            qputenv("PULSE_SERVER", "unix:" + shared + "/pulse/native");
        TestSupport::prepareOffscreen();
    }

private:
    QTemporaryDir m_state;
    std::unique_ptr<DemoBackend> m_backend;
    std::unique_ptr<FaultServer> m_faults;
    std::unique_ptr<MusicFixture> m_store;
    std::unique_ptr<MediaAudioPlayer> m_player;
    std::unique_ptr<PlayerController> m_music;
    SongDetailPage *m_page = nullptr;
    int m_alerts = 0;
    QStringList m_announced;

    [[nodiscard]] QString streamUrl(const QString &name) const
    {
        return m_backend->contentServer().section(QStringLiteral("/content/"), 0, 0)
            + QStringLiteral("/stream/") + name;
    }

    // A song page with the real player over two tracks streamed from these links.
    void build(const QString &first, const QString &second)
    {
        using F = MusicFixture;
        m_store->write(QVariantList {1, 2}, {{"QXAlbum[1]", F::album("Album", {"1", "2"})}},
                       {{"QXTrack[1]", F::track("One", {}, {}, first)},
                        {"QXTrack[2]", F::track("Two", {}, {}, second)}});
        m_store->loadStore();
        m_player = std::make_unique<MediaAudioPlayer>();
        m_music = std::make_unique<PlayerController>(m_store->store.get(), m_player.get());
        m_page = new SongDetailPage(m_store->store.get(), QStringLiteral("songDetails"), 0,
                                    m_music.get());
        m_music->setAlertOpener(
            [this](const QString &, const QString &, std::function<void()> onClosed) {
                ++m_alerts;
                onClosed();
            });
        m_store->stage.root()->addChild(m_page);
        m_store->bus.gotoPage(QStringLiteral("songDetails"), 0, QVariantMap {{"trackID", 1}});
    }

    [[nodiscard]] QMediaPlayer *media() const
    {
        return qobject_cast<QMediaPlayer *>(m_player->mediaPlayer());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!soundServerAnswers())
            QSKIP("no sound server: scripts/test.sh starts one with a null sink");
        m_backend = std::make_unique<DemoBackend>(m_state.path(),
                                                  QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        QVERIFY2(m_backend->start(), qPrintable(m_backend->error()));
        m_faults = std::make_unique<FaultServer>();
    }
    void cleanupTestCase() { m_backend.reset(); }

    void init()
    {
        ResizeUtil::setScreenSize(QSize(480, 800));
        m_store = std::make_unique<MusicFixture>();
        m_alerts = 0;
        m_announced.clear();
        for (const auto &type : {MusicEvent::AUDIO_PLAY, MusicEvent::AUDIO_PAUSE})
            m_store->bus.listen(type, this, [this, type](Event &) { m_announced << type; });
    }
    void cleanup()
    {
        m_store.reset();
        m_music.reset();
        m_player.reset();
        m_page = nullptr;
        m_faults->clearFaults();
    }

    void streamsAndResumes()
    {
        build(streamUrl("37691.mp3"), streamUrl("37696.mp3"));
        // Building the page sets no media pipeline up; the first play does.
        MediaAudioPlayer *player = m_player.get();
        QVERIFY(!player->isPrepared());
        QCOMPARE(player->position(), 0);
        m_page->play();
        QVERIFY(player->isPrepared());
        QTRY_COMPARE_WITH_TIMEOUT(media()->playbackState(), QMediaPlayer::PlayingState, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(media()->position() > 1000, 10000);
        QCOMPARE(m_player->volume(), 0.5);
        QCOMPARE(media()->audioOutput()->volume(), 0.5f);
        // The stream reaches the sound server, and what reaches it is not silence.
        QVERIFY(pactlList(QStringLiteral("sink-inputs"))
                    .contains(QStringLiteral("application.process.id = \"%1\"")
                                  .arg(QCoreApplication::applicationPid())));
        QVERIFY(peakOnSink(600) > 500);

        m_page->pause();
        const qint64 paused = m_music->resumePosition();
        QVERIFY(paused > 1000);
        QTest::qWait(400);
        QCOMPARE(m_announced.last(), MusicEvent::AUDIO_PAUSE);
        m_page->play();
        QTRY_COMPARE_WITH_TIMEOUT(media()->playbackState(), QMediaPlayer::PlayingState, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(media()->position() > paused, 5000);
        // Carried on from where it stopped, not from the start.
        QVERIFY2(media()->position() < paused + 600,
                 qPrintable(QString::number(media()->position())));
        QCOMPARE(m_player->volume(), 0.5);
        QCOMPARE(m_alerts, 0);
    }

    void endStartsTheNext()
    {
        build(streamUrl("37691.mp3"), streamUrl("37696.mp3"));
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(media()->isSeekable() && media()->duration() > 0, 10000);
        media()->setPosition(media()->duration() - 700);
        QTRY_COMPARE_WITH_TIMEOUT(m_music->playIndex(), qsizetype(1), 10000);
        QCOMPARE(media()->source(), QUrl(streamUrl("37696.mp3")));
        QTRY_VERIFY_WITH_TIMEOUT(media()->position() > 300, 10000);
        QCOMPARE(m_alerts, 0);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("connection refused") << "refused";
        QTest::addRow("404") << "404";
        QTest::addRow("text served as the track") << "text";
        QTest::addRow("body cut mid-track") << "cut";
    }
    void failures()
    {
        QFETCH(QString, kind);
        QString url;
        if (kind == "refused") {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost);
            url = QStringLiteral("http://127.0.0.1:%1/stream/1.mp3").arg(closed.serverPort());
        } else if (kind == "404") {
            url = streamUrl("missing.mp3");
        } else if (kind == "text") {
            url = m_backend->contentServer() + QStringLiteral("4712/QXApp.json");
        } else {
            QFile mp3(QStringLiteral(VELMORA_SOURCE_DIR "/server/www/stream/37691.mp3"));
            QVERIFY(mp3.open(QIODevice::ReadOnly));
            m_faults->setFault("/cut.mp3", FaultServer::Fault::Truncated,
                               mp3.readAll().left(mp3.size() / 3));
            url = m_faults->baseUrl() + QStringLiteral("cut.mp3");
        }
        build(url, streamUrl("37696.mp3"));
        m_page->play();
        QTRY_COMPARE_WITH_TIMEOUT(m_alerts, 1, 15000);
        // Reports that come late or several times make no second alert.
        QTest::qWait(1500);
        QCOMPARE(m_alerts, 1);
        QVERIFY(m_music->isPaused());
        QCOMPARE(m_music->resumePosition(), 0);
        QCOMPARE(m_announced.last(), MusicEvent::AUDIO_PAUSE);
        QCOMPARE(m_music->playIndex(), qsizetype(0));
    }
};

QTEST_MAIN(TestAudio)
#include "tst_audio.moc"
