#include "ScrollFrames.h"
// The music list and the song list for a small and a large catalogue, per row; and the time from
// play to the first sound on the sink, for our player against GStreamer's own playbin.

#include "controller/Controller.h"
#include "controller/PlayerController.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "model/music/TrackCatalog.h"
#include "pages/MusicPage.h"
#include "pages/SongDetailPage.h"
#include "platform/MediaAudioPlayer.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

// Plays nothing: the list benchmarks measure building, not a media pipeline.
class SilentPlayer : public AudioPlayer
{
public:
    void load(const QUrl &url) override { m_source = url; }
    [[nodiscard]] QUrl source() const override { return m_source; }
    void play(qint64) override { }
    void stop() override { }
    [[nodiscard]] qint64 position() const override { return 0; }
    void setVolume(qreal) override { }
    [[nodiscard]] qreal volume() const override { return 0.5; }

private:
    QUrl m_source;
};

struct Catalogue
{
    QTemporaryDir install;
    QTemporaryDir storage;
    std::unique_ptr<Controller> controller = std::make_unique<Controller>();
    std::unique_ptr<Model> model;
};

// Made on first use and deleted with the application, before Qt's own state goes: what it holds
// (stores, sound-server processes) must not outlive the application.
template<typename T>
T &appScoped()
{
    static T *made = nullptr;
    if (!made) {
        made = new T;
        qAddPostRoutine([] {
            delete made;
            made = nullptr;
        });
    }
    return *made;
}

void writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// tracks tracks in tracks / 10 albums, with the fields a published track has; the playable list
// runs backwards through them, so no lookup finds its track where the previous one was.
Model *catalogue(int tracks)
{
    auto &made = appScoped<QMap<int, std::shared_ptr<Catalogue>>>();
    if (made.contains(tracks))
        return made.value(tracks)->model.get();
    auto c = std::make_shared<Catalogue>();
    const QString assets = c->install.path() + QStringLiteral("/assets/");
    QDir().mkpath(assets);
    QJsonArray playable;
    QJsonObject albums;
    QJsonObject trackRecords;
    const int perAlbum = 10;
    for (int a = 0; a < tracks / perAlbum; ++a) {
        QJsonArray ids;
        for (int t = 0; t < perAlbum; ++t)
            ids.append(QString::number(1000 + a * perAlbum + t));
        albums.insert(QStringLiteral("QXAlbum[%1]").arg(a),
                      QJsonObject {{"name", QStringLiteral("Album %1").arg(a)},
                                   {"trackIDs", ids},
                                   {"purchaseLink", "http://shop.example/a"}});
    }
    for (int t = 0; t < tracks; ++t) {
        const int id = 1000 + t;
        playable.prepend(id);
        trackRecords.insert(
            QStringLiteral("QXTrack[%1]").arg(id),
            QJsonObject {{"albumID", 1 + t / perAlbum},
                         {"length", 243},
                         {"lyricsMD5", "c198792e71e3c525b1edfa31d83f7851"},
                         {"lyricsURL", ""},
                         {"name", QStringLiteral("Track %1").arg(id)},
                         {"number", t % perAlbum + 1},
                         {"playable", true},
                         {"purchaseLink", "http://shop.example/t"},
                         {"streamLink", QStringLiteral("http://stream.example/%1.mp3").arg(id)}});
    }
    writeJson(assets + "QXPackage.json",
              {{"moduleTimeStamps",
                QJsonObject {{"QXApp", 1}, {"QXMusic", 1}, {"QXAlbums", 1}, {"QXTracks", 1}}}});
    writeJson(assets + "QXApp.json",
              {{"tabBarButtons", QJsonArray {"QXHome", "QXMusic"}},
               {"backgroundColor", "(0,0,0,1)"},
               {"tableTitleTextColor", "(255,255,255,1)"},
               {"tableSubTextColor", "(200,200,200,1)"},
               {"tableLargeFontSize", 14},
               {"tableSmallFontSize", 11},
               {"gradientColors", QJsonArray {"(40,40,40,1)", "(0,0,0,1)"}},
               {"gradientLocations", QJsonArray {0, 1}}});
    writeJson(assets + "QXMusic.json", {{"playableTrackIDs", playable}});
    writeJson(assets + "QXAlbums.json", albums);
    writeJson(assets + "QXTracks.json", trackRecords);

    Settings settings = Settings::defaults();
    settings.installDir = c->install.path();
    settings.storageDir = c->storage.path();
    settings.contentServer = QStringLiteral("http://127.0.0.1:9/");
    settings.logFile = c->storage.path() + QStringLiteral("/log.txt");
    c->model = std::make_unique<Model>(settings, c->controller.get(), c->controller.get());
    QEventLoop loop;
    c->controller->listenOnce(Model::DATA_LOADED, &loop, [&loop](Event &) { loop.quit(); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    c->model->loadData();
    loop.exec();
    made.insert(tracks, c);
    return c->model.get();
}

// The catalogue both lists read, made from the modules as the store makes it once per start.
void BM_TrackCatalog(benchmark::State &state)
{
    const Model *model = catalogue(int(state.range(0)));
    const QVariantMap music = model->music();
    const QVariantMap albums = model->albums();
    const QVariantMap tracks = model->tracks();
    for (auto _ : state) {
        const TrackCatalog made(music, albums, tracks);
        benchmark::DoNotOptimize(made.size());
    }
    state.counters["per_track"] = benchmark::Counter(double(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrackCatalog)->Arg(20)->Arg(5000)->Unit(benchmark::kMillisecond);

// Both pages over the store's catalogue, made before the first run.
void BM_MusicAndSongLists(benchmark::State &state)
{
    const int tracks = int(state.range(0));
    Model *model = catalogue(tracks);
    benchmark::DoNotOptimize(model->trackCatalog());
    for (auto _ : state) {
        MusicPage list(model, QStringLiteral("music"));
        SilentPlayer player;
        PlayerController music(model, &player);
        SongDetailPage song(model, QStringLiteral("songDetails"), 0, &music);
        benchmark::DoNotOptimize(song.songDetails().size());
    }
    state.counters["per_row"] = benchmark::Counter(double(tracks),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicAndSongLists)->Arg(20)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The demo backend and the null sink's monitor, for the streaming figures.
class Sink
{
public:
    Sink()
    {
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh"),
                           QStringLiteral("start"), m_state.path()});
        QSettings ini(m_state.path() + QStringLiteral("/velmora.ini"), QSettings::IniFormat);
        const QString server = ini.value(QStringLiteral("content-server")).toString();
        const QString stream = server.section(QStringLiteral("/content/"), 0, 0);
        url = QUrl(stream + QStringLiteral("/stream/37691.mp3"));
        otherUrl = QUrl(stream + QStringLiteral("/stream/37696.mp3"));
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("nullsink.monitor"),
                       QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                       QStringLiteral("--latency-msec=5")});
        ready = !server.isEmpty() && m_parec.waitForStarted(3000);
    }
    ~Sink()
    {
        m_parec.kill();
        m_parec.waitForFinished(3000);
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh"),
                           QStringLiteral("stop"), m_state.path()});
    }

    // Waits until what reaches the sink is sound (true) or silence for a while.
    bool waitFor(bool sound, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 quietSince = 0;
        while (clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            m_parec.waitForReadyRead(1);
            const QByteArray pcm = m_parec.readAllStandardOutput();
            bool loud = false;
            for (qsizetype i = 0; i + 1 < pcm.size() && !loud; i += 2)
                loud = qAbs(int(qFromLittleEndian<qint16>(pcm.constData() + i))) > 200;
            if (sound && loud)
                return true;
            if (!sound) {
                if (loud)
                    quietSince = clock.elapsed();
                else if (clock.elapsed() - quietSince > 300)
                    return true;
            }
        }
        return false;
    }

    QUrl url;
    QUrl otherUrl;
    bool ready = false;

private:
    QTemporaryDir m_state;
    QProcess m_parec;
};

Sink &sink()
{
    return appScoped<Sink>();
}

// Runs the event loop for that long.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One tap on play, timed from the tap to the first sound on the sink; then silence again.
bool tapUntilSound(benchmark::State &state, MediaAudioPlayer &player, const QUrl &url)
{
    QElapsedTimer clock;
    clock.start();
    player.load(url);
    player.play(0);
    if (!sink().waitFor(true)) {
        state.SkipWithError("no sound");
        return false;
    }
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    player.stop();
    sink().waitFor(false);
    return true;
}

// The first tap of a process on the first player made, that many milliseconds after it was
// prepared (-1: never prepared, the tap sets the media backend up). Qt's backend set-up is once
// per process: run one argument per process (--benchmark_filter=ColdTap/prepared_ms:N).
void BM_FirstSoundColdTap(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    for (auto _ : state) {
        MediaAudioPlayer player;
        player.setVolume(0.5);
        if (state.range(0) >= 0) {
            player.prepare();
            settle(int(state.range(0)));
        }
        if (!tapUntilSound(state, player, sink().url))
            return;
    }
}
BENCHMARK(BM_FirstSoundColdTap)
    ->Arg(-1)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(3000)
    ->ArgName("prepared_ms")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FirstSoundOurs(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    // The application prepares its player right after its first frame, long before the first
    // tap: Qt then sets its media backend up in the background for about a second or two.
    MediaAudioPlayer player;
    player.setVolume(0.5);
    player.prepare();
    settle(3000);
    int round = 0;
    for (auto _ : state) {
        // A new source every time, as when a track is started: Qt ignores the same one again.
        if (!tapUntilSound(state, player, round++ % 2 ? sink().otherUrl : sink().url))
            return;
    }
}
BENCHMARK(BM_FirstSoundOurs)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_FirstSoundPlaybin(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    for (auto _ : state) {
        QProcess gst;
        QElapsedTimer clock;
        clock.start();
        gst.start(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-q"), QStringLiteral("playbin"),
                   QStringLiteral("uri=") + sink().url.toString(), QStringLiteral("volume=0.5"),
                   QStringLiteral("audio-sink=pulsesink")});
        if (!sink().waitFor(true))
            return state.SkipWithError("no sound from playbin");
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        gst.kill();
        gst.waitForFinished(3000);
        sink().waitFor(false);
    }
}
BENCHMARK(BM_FirstSoundPlaybin)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_ResumeOurs(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    MediaAudioPlayer player;
    player.setVolume(0.5);
    player.load(sink().url);
    player.play(0);
    sink().waitFor(true);
    for (auto _ : state) {
        player.stop();
        const qint64 at = player.position();
        sink().waitFor(false);
        QElapsedTimer clock;
        clock.start();
        player.play(at);
        if (!sink().waitFor(true))
            return state.SkipWithError("no sound");
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    player.stop();
}
BENCHMARK(BM_ResumeOurs)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return ScrollFrames::runOffscreen(argc, argv);
}
