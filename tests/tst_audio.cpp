// The real player end to end: GStreamer streams from the demo backend's nginx into the sound
// server that the test run provides (a PulseAudio null sink), and the song page drives it.

#include "DemoBackend.h"
#include "FaultServer.h"
#include "MusicFixture.h"
#include "TestSupport.h"

#include "controller/PlayerController.h"
#include "events/MusicEvent.h"
#include "pages/SongDetailPage.h"
#include "platform/GstAudioPlayer.h"
#include "platform/StreamFeed.h"
#include "ui/GraphicButton.h"
#include "ui/Spinner.h"
#include "utils/ResizeUtil.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <gst/gst.h>

namespace {

// Fails when pactl is not installed, takes longer than 5 seconds, crashes or exits with an error,
// since pactl info needs a reachable server.
bool soundServerAnswers()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit
        && pactl.exitCode() == 0;
}

// Returns pactl's report as text for the caller to search. If the program cannot run, the text is
// empty.
QString pactlList(const QString &what)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), what});
    pactl.waitForFinished(5000);
    return QString::fromLocal8Bit(pactl.readAllStandardOutput());
}

// What reaches the null sink's monitor: 16-bit stereo at 44.1 kHz.
class SinkRecording
{
public:
    static constexpr int RATE = 44100;
    static constexpr int QUIET = 200; // samples at most this loud count as silence

    bool start()
    {
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("nullsink.monitor"),
                       QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                       QStringLiteral("--latency-msec=10")});
        return m_parec.waitForStarted(3000);
    }
    // The samples recorded so far, both channels interleaved.
    QByteArray take()
    {
        m_pcm += m_parec.readAllStandardOutput();
        return m_pcm;
    }
    ~SinkRecording()
    {
        m_parec.kill();
        m_parec.waitForFinished(3000);
    }

    static int peak(const QByteArray &pcm)
    {
        int loudest = 0;
        for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
            loudest = qMax(loudest, qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
        return loudest;
    }
    // The longest run of silence, in milliseconds, between the first and the last sound.
    static qint64 longestSilenceMs(const QByteArray &pcm)
    {
        qsizetype frames = pcm.size() / 4;
        qsizetype lastLoud = -1;
        qsizetype longest = 0;
        for (qsizetype f = 0; f < frames; ++f) {
            const int left = qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + 4 * f)));
            const int right = qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + 4 * f + 2)));
            if (qMax(left, right) <= QUIET)
                continue;
            if (lastLoud >= 0)
                longest = qMax(longest, f - lastLoud - 1);
            lastLoud = f;
        }
        return longest * 1000 / RATE;
    }

    // Milliseconds from the start of the recording to its last sound.
    static qint64 lastSoundMs(const QByteArray &pcm)
    {
        for (qsizetype i = pcm.size() / 2 - 1; i >= 0; --i) {
            if (qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + 2 * i))) > QUIET)
                return i / 2 * 1000 / RATE;
        }
        return 0;
    }

private:
    QProcess m_parec;
    QByteArray m_pcm;
};

// A null sink that nobody records renders each new stream only once its idle block has passed,
// up to two seconds late, which a short timeout mistakes for a stalled server. A reader on its
// monitor keeps it rendering in short blocks, as a sound card does.
class SinkAwake
{
public:
    bool start()
    {
        m_parec.setStandardOutputFile(QProcess::nullDevice());
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("nullsink.monitor"),
                       QStringLiteral("--raw"), QStringLiteral("--latency-msec=10")});
        return m_parec.waitForStarted(3000);
    }
    ~SinkAwake()
    {
        m_parec.kill();
        m_parec.waitForFinished(3000);
    }

private:
    QProcess m_parec;
};

int peakOnSink(int ms)
{
    SinkRecording sink;
    if (!sink.start())
        return -1;
    QTest::qWait(ms);
    return SinkRecording::peak(sink.take());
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
        // This has to run before prepareOffscreen() replaces the variable. A PULSE_SERVER that is
        // already set is left as it is.
        if (!shared.isEmpty() && !qEnvironmentVariableIsSet("PULSE_SERVER"))
            qputenv("PULSE_SERVER", "unix:" + shared + "/pulse/native");
        TestSupport::prepareOffscreen();
    }

private:
    // The player's own timeout where a server stalls, short enough to fail the test's load
    // soon. Elsewhere the player keeps its own: on a loaded machine a sound may take seconds to
    // make progress, which a short one mistakes for a stall.
    static constexpr int STALL_TIMEOUT_MS = 3000;

    QTemporaryDir m_state;
    std::unique_ptr<SinkAwake> m_awake;
    std::unique_ptr<DemoBackend> m_backend;
    std::unique_ptr<FaultServer> m_faults;
    std::unique_ptr<MusicFixture> m_store;
    QNetworkAccessManager m_network;
    std::unique_ptr<GstAudioPlayer> m_player;
    std::unique_ptr<PlayerController> m_music;
    // The page sits on the stage inside m_store, so this pointer is valid only as long as that
    // fixture.
    SongDetailPage *m_page = nullptr;
    int m_alerts = 0;
    QStringList m_announced;

    [[nodiscard]] QString streamUrl(const QString &name) const
    {
        return m_backend->contentServer().section(QStringLiteral("/content/"), 0, 0)
            + QStringLiteral("/stream/") + name;
    }
    [[nodiscard]] static QByteArray sampleTrack(const QString &name)
    {
        QFile mp3(QStringLiteral(VELMORA_SOURCE_DIR "/server/www/stream/") + name);
        return mp3.open(QIODevice::ReadOnly) ? mp3.readAll() : QByteArray();
    }

    // A song page with the real player over tracks streamed from these links.
    void build(const QStringList &links)
    {
        using F = MusicFixture;
        QVariantList ids;
        QVariantList albumIDs;
        QVariantMap tracks;
        for (qsizetype i = 0; i < links.size(); ++i) {
            ids << int(i + 1);
            albumIDs << QString::number(i + 1);
            tracks.insert(QStringLiteral("QXTrack[%1]").arg(i + 1),
                          F::track(QStringLiteral("Track %1").arg(i + 1), {}, {}, links.at(i)));
        }
        m_store->write(ids, {{"QXAlbum[1]", F::album("Album", albumIDs)}}, tracks);
        m_store->loadStore();
        m_player = std::make_unique<GstAudioPlayer>(&m_network);
        m_music = std::make_unique<PlayerController>(m_store->playerContext(), m_player.get());
        m_page = new SongDetailPage(m_store->store.get(), &m_store->bus,
                                    QStringLiteral("songDetails"), 0, m_music.get());
        m_music->setAlertOpener(
            [this](const QString &, const QString &, std::function<void()> onClosed) {
                ++m_alerts;
                onClosed();
            });
        m_store->stage.root()->addChild(m_page);
        m_page->setVisible(true);
        m_store->bus.gotoPage(QStringLiteral("songDetails"), 0, QVariantMap {{"trackID", 1}});
    }

    [[nodiscard]] GstState pipelineState() const
    {
        GstState state = GST_STATE_NULL;
        gst_element_get_state(m_player->pipeline(), &state, nullptr, 0);
        return state;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!soundServerAnswers())
            QSKIP("no sound server: scripts/test.sh starts one with a null sink");
        m_awake = std::make_unique<SinkAwake>();
        QVERIFY(m_awake->start());
        m_backend = std::make_unique<DemoBackend>(m_state.path(),
                                                  QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        QVERIFY2(m_backend->start(), qPrintable(m_backend->error()));
        m_faults = std::make_unique<FaultServer>(QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
    }
    void cleanupTestCase()
    {
        m_backend.reset();
        m_awake.reset();
    }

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
        m_page = nullptr;
        m_music.reset();
        m_player.reset();
        m_faults->clearFaults();
    }

    void streamsAndResumes()
    {
        build({streamUrl("37691.mp3"), streamUrl("37696.mp3")});
        // Building the page sets no pipeline up; the first play does.
        QVERIFY(!m_player->isPrepared());
        QCOMPARE(m_player->position(), 0);
        m_page->play();
        QVERIFY(m_player->isPrepared());
        QTRY_COMPARE_WITH_TIMEOUT(pipelineState(), GST_STATE_PLAYING, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 1000, 10000);
        double volume = 0;
        g_object_get(m_player->pipeline(), "volume", &volume, nullptr);
        QVERIFY2(qAbs(volume - 0.5) < 1e-3, qPrintable(QString::number(volume)));
        // The stream reaches the sound server, and what reaches it is not silence.
        QVERIFY(pactlList(QStringLiteral("sink-inputs"))
                    .contains(QStringLiteral("application.process.id = \"%1\"")
                                  .arg(QCoreApplication::applicationPid())));
        QVERIFY(peakOnSink(600) > 500);

        m_page->pause();
        const qint64 paused = m_music->resumePosition();
        QVERIFY(paused > 1000);
        QTest::qWait(400);
        QCOMPARE(pipelineState(), GST_STATE_PAUSED);
        QCOMPARE(m_announced.last(), MusicEvent::AUDIO_PAUSE);
        m_page->play();
        QTRY_COMPARE_WITH_TIMEOUT(pipelineState(), GST_STATE_PLAYING, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > paused, 5000);
        // Carried on from where it stopped, not from the start.
        QVERIFY2(m_player->position() < paused + 600, qPrintable(QString::number(paused)));
        g_object_get(m_player->pipeline(), "volume", &volume, nullptr);
        QVERIFY2(qAbs(volume - 0.5) < 1e-3, qPrintable(QString::number(volume)));
        QCOMPARE(m_alerts, 0);
    }

    // A looping list of three: each track is handed over as the one before ends, with no new
    // load and no gap beyond the tracks' own silence (about half a second at each join); the
    // last is followed by the first. A track stored on the device hands over to and from
    // streamed ones alike.
    void gaplessLoop_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addRow("all streamed") << false;
        QTest::addRow("the second stored") << true;
    }
    void gaplessLoop()
    {
        QFETCH(bool, stored);
        // A track with no stream link plays from the copy in storage.
        const QStringList links {streamUrl("37691.mp3"),
                                 stored ? QString() : streamUrl("37696.mp3"),
                                 streamUrl("37700.mp3")};
        if (stored)
            m_store->writeAssetFile(QStringLiteral("tracks/2.mp3"), sampleTrack("37696.mp3"));
        build(links);
        QSignalSpy advanced(m_player.get(), &AudioPlayer::advanced);
        QSignalSpy ended(m_player.get(), &AudioPlayer::finished);
        SinkRecording sink;
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->duration() > 0 && m_player->position() > 300, 10000);
        QVERIFY(sink.start());
        for (int join = 1; join <= 3; ++join) {
            const qsizetype from = m_music->playIndex();
            QTRY_VERIFY_WITH_TIMEOUT(m_player->duration() > 0, 5000);
            m_music->setPosition(m_player->duration() - 1500);
            QTRY_COMPARE_WITH_TIMEOUT(m_music->playIndex(), (from + 1) % 3, 10000);
            QCOMPARE(advanced.size(), join);
            const QString link = links.at((from + 1) % 3);
            if (link.isEmpty())
                QVERIFY(m_player->source().toLocalFile().endsWith(QStringLiteral("/tracks/2.mp3")));
            else
                QCOMPARE(m_player->source(), QUrl(link));
            QCOMPARE(m_announced.last(), MusicEvent::AUDIO_PLAY);
            QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 800, 10000);
            const QByteArray pcm = sink.take();
            QVERIFY(SinkRecording::peak(pcm) > 500);
            const qint64 silence = SinkRecording::longestSilenceMs(pcm);
            QVERIFY2(silence < 1200, qPrintable(QStringLiteral("%1 ms of silence").arg(silence)));
            QVERIFY(!m_player->isBuffering());
        }
        QCOMPARE(ended.size(), 0);
        QCOMPARE(m_alerts, 0);
    }

    // Seeking moves the place the track plays from and a paused track resumes from; the
    // server is asked for the rest of the file from there.
    void seeks()
    {
        build({streamUrl("37696.mp3")});
        QSignalSpy seeked(m_music.get(), &PlayerController::seeked);
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 300, 10000);
        const qint64 mark = m_backend->logMark();
        m_music->setPosition(4000);
        QCOMPARE(seeked.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 4100, 5000);
        QVERIFY(m_player->position() < 5500);
        const qint64 size = sampleTrack("37696.mp3").size();
        const QList<DemoBackend::Answer> answers = m_backend->answersSince(mark);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().status, 206);
        QVERIFY2(answers.first().bytes > 0 && answers.first().bytes < size,
                 qPrintable(QString::number(answers.first().bytes)));
        m_page->pause();
        m_music->setPosition(1000);
        QCOMPARE(m_music->position(), 1000);
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 1100, 5000);
        QVERIFY2(m_player->position() < 2500, qPrintable(QString::number(m_player->position())));
        QCOMPARE(m_alerts, 0);
    }

    // A stream that buffers shows the spinner on the play control until it plays.
    void bufferingIsShown()
    {
        m_faults->setFault("/stream/throttled.mp3", FaultServer::Fault::Throttled,
                           sampleTrack("37691.mp3"));
        build({m_faults->baseUrl() + QStringLiteral("stream/throttled.mp3")});
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_page->waitingMark(), 5000);
        QVERIFY(m_music->isWaiting());
        QVERIFY(m_page->pauseButton()->visible());
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 300, 15000);
        QVERIFY(!m_page->waitingMark());
        QCOMPARE(m_alerts, 0);
    }

    // A long stream is read as it plays, not ahead into memory: paused, the pipeline's queue
    // holds no more than its bound and most of the stream is still waiting in the server.
    void longStreamIsReadAsItPlays()
    {
        const QByteArray track = sampleTrack("37696.mp3");
        QByteArray hour;
        while (hour.size() < 32 * 1024 * 1024)
            hour += track;
        m_faults->setFault("/stream/long.mp3", FaultServer::Fault::None, hour);
        build({m_faults->baseUrl() + QStringLiteral("stream/long.mp3")});
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 500, 10000);
        m_page->pause();
        QTest::qWait(1000);
        GstElement *source = nullptr;
        g_object_get(m_player->pipeline(), "source", &source, nullptr);
        QVERIFY(source);
        guint64 queued = 0;
        g_object_get(source, "current-level-bytes", &queued, nullptr);
        gst_object_unref(source);
        // A late call for data may add a buffer or two over the bound.
        QVERIFY2(queued <= guint64(2 * StreamFeed::QUEUE_BYTES),
                 qPrintable(QString::number(queued)));
        qint64 unsent = 0;
        for (const QTcpSocket *socket : m_faults->findChildren<QTcpSocket *>())
            unsent += socket->bytesToWrite();
        QVERIFY2(unsent > hour.size() / 2, qPrintable(QString::number(unsent)));
        // Reading goes on as it plays on.
        const qint64 paused = m_player->position();
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > paused + 1500, 10000);
        QCOMPARE(m_alerts, 0);
    }

    // A connection lost mid-track is asked again once, for the rest from where it broke off,
    // and the track plays to its end.
    void lostConnectionIsRetried()
    {
        const QByteArray mp3 = sampleTrack("37696.mp3");
        m_faults->setFaultOnce("/stream/37696.mp3", FaultServer::Fault::ResetMidBody, mp3);
        build({m_faults->baseUrl() + QStringLiteral("stream/37696.mp3"), streamUrl("37691.mp3")});
        QSignalSpy advanced(m_player.get(), &AudioPlayer::advanced);
        m_page->play();
        QTRY_COMPARE_WITH_TIMEOUT(m_faults->requests("/stream/37696.mp3"), 2, 10000);
        const qint64 resumedAt = m_faults->rangeStarts().last();
        QVERIFY(resumedAt > 0 && resumedAt < mp3.size());
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 500, 10000);
        QVERIFY(peakOnSink(400) > 500);
        // The whole of it plays before the next track takes over.
        QTRY_COMPARE_WITH_TIMEOUT(advanced.size(), 1, 15000);
        QCOMPARE(m_faults->requests("/stream/37696.mp3"), 2);
        QCOMPARE(m_alerts, 0);
    }

    // A track that cannot be streamed after one that plays: the one playing is heard to its
    // end, and only then does the list move on to the failing one, which shows the alert.
    void failingNextTrackWaitsForTheEnd_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("404") << "404";
        QTest::addRow("text served as the track") << "text";
    }
    void failingNextTrackWaitsForTheEnd()
    {
        QFETCH(QString, kind);
        const QString failing = kind == "404"
            ? streamUrl("missing.mp3")
            : m_backend->contentServer() + QStringLiteral("4712/QXApp.json");
        build({streamUrl("37691.mp3"), failing});
        QSignalSpy ended(m_player.get(), &AudioPlayer::finished);
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->duration() > 0 && m_player->position() > 300, 10000);
        const qint64 duration = m_player->duration();
        m_music->setPosition(duration - 2500);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > duration - 2400, 5000);
        SinkRecording sink;
        QVERIFY(sink.start());
        QTRY_COMPARE_WITH_TIMEOUT(m_alerts, 1, 15000);
        // The alert belongs to the failing entry, reached at the end of the one before.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(m_music->playIndex(), qsizetype(1));
        QCOMPARE(m_player->source(), QUrl(failing));
        // The rest of the track was heard (its own last half second is silence).
        const qint64 heard = SinkRecording::lastSoundMs(sink.take());
        QVERIFY2(heard > 1200, qPrintable(QStringLiteral("sound for %1 ms").arg(heard)));
        QVERIFY(m_music->isPaused());
        QVERIFY(!m_player->isPlaying());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("connection lost twice on a server with ranges") << "lost twice";
        QTest::addRow("connection refused") << "refused";
        QTest::addRow("404") << "404";
        QTest::addRow("text served as the track") << "text";
        QTest::addRow("server that never answers") << "stall";
        QTest::addRow("body cut mid-track, again when asked for the rest") << "cut";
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
        } else if (kind == "lost twice") {
            m_faults->setFaultOnce("/stream/37700.mp3", FaultServer::Fault::ResetMidBody,
                                   sampleTrack("37700.mp3"), 2);
            url = m_faults->baseUrl() + QStringLiteral("stream/37700.mp3");
        } else if (kind == "stall") {
            m_faults->setFault("/stall.mp3", FaultServer::Fault::Stall);
            url = m_faults->baseUrl() + QStringLiteral("stall.mp3");
        } else {
            const QByteArray mp3 = sampleTrack("37691.mp3");
            m_faults->setFault("/cut.mp3", FaultServer::Fault::Truncated, mp3.left(mp3.size() / 3));
            url = m_faults->baseUrl() + QStringLiteral("cut.mp3");
        }
        build({url, streamUrl("37696.mp3")});
        if (kind == "stall")
            m_player->setTimeout(STALL_TIMEOUT_MS);
        m_page->play();
        QTRY_COMPARE_WITH_TIMEOUT(m_alerts, 1, 15000);
        // Reports that come late or several times make no second alert.
        QTest::qWait(1500);
        QCOMPARE(m_alerts, 1);
        if (kind == "cut")
            QCOMPARE(m_faults->requests("/cut.mp3"), 2);
        // Asked again once after the first loss, and not after the second.
        if (kind == "lost twice")
            QCOMPARE(m_faults->requests("/stream/37700.mp3"), 2);
        QVERIFY(m_music->isPaused());
        QCOMPARE(m_music->resumePosition(), 0);
        QCOMPARE(m_announced.last(), MusicEvent::AUDIO_PAUSE);
        QCOMPARE(m_music->playIndex(), qsizetype(0));
        // Nothing plays on.
        QVERIFY(!m_player->isPlaying());
        QVERIFY(pipelineState() != GST_STATE_PLAYING);

        // The next track plays: one failure leaves the player working.
        m_page->next();
        m_page->play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > 500, 10000);
        QCOMPARE(m_player->source(), QUrl(streamUrl("37696.mp3")));
        QVERIFY(peakOnSink(400) > 500);
        QCOMPARE(m_alerts, 1);
    }
};

QTEST_MAIN(TestAudio)
#include "tst_audio.moc"
