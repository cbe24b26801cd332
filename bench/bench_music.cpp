#include "ScrollFrames.h"
#include "Spread.h"
// The music list and the song list for a small and a large catalogue, per row; and the time from
// play to the first sound on the sink, for our player against GStreamer's own playbin.

#include "controller/Controller.h"
#include "controller/PlayerController.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "model/music/TrackCatalog.h"
#include "pages/MusicPage.h"
#include "pages/SongDetailPage.h"
#include "platform/GstAudioPlayer.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <functional>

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
    c->model = std::make_unique<Model>(settings, c->controller.get());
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
    Controller bus;
    for (auto _ : state) {
        MusicPage list(model, &bus, QStringLiteral("music"));
        SilentPlayer player;
        const std::shared_ptr<const TrackCatalog> tracks = model->trackCatalog();
        PlayerController music({&bus, tracks, PlayerController::sourcesOf(model, model, tracks)},
                               &player);
        SongDetailPage song(model, &bus, QStringLiteral("songDetails"), 0, &music);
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
        ready = !server.isEmpty() && m_parec.waitForStarted(3000) && wake();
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

    // What reaches the sink over that long, 16-bit stereo at 44.1 kHz, while events run.
    QByteArray record(int ms)
    {
        QByteArray pcm;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            m_parec.waitForReadyRead(1);
            pcm += m_parec.readAllStandardOutput();
        }
        return pcm;
    }

    QUrl url;
    QUrl otherUrl;
    bool ready = false;

private:
    // A new null sink renders its first stream only once its first long idle block has passed,
    // up to two seconds later, and every later one at once: a short silent stream takes that
    // wait, so that no measured player does.
    static bool wake()
    {
        QProcess pacat;
        pacat.start(QStringLiteral("pacat"),
                    {QStringLiteral("-d"), QStringLiteral("nullsink"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                     QStringLiteral("--channels=2")});
        if (!pacat.waitForStarted(3000))
            return false;
        pacat.write(QByteArray(44100 / 10 * 4, '\0'));
        pacat.closeWriteChannel();
        return pacat.waitForFinished(5000) && pacat.exitCode() == 0;
    }

    QTemporaryDir m_state;
    QProcess m_parec;
};

Sink &sink()
{
    return appScoped<Sink>();
}

// The one network manager the players stream through, as the application's does.
QNetworkAccessManager &network()
{
    return appScoped<QNetworkAccessManager>();
}

// Runs the event loop for that long.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One tap on play, timed from the tap to the first sound on the sink, in milliseconds (-1: no
// sound); then silence again.
double tapUntilSound(AudioPlayer &player, const QUrl &url)
{
    QElapsedTimer clock;
    clock.start();
    player.load(url);
    player.play(0);
    const bool sound = sink().waitFor(true);
    const double ms = clock.nsecsElapsed() / 1e6;
    player.stop();
    sink().waitFor(false);
    return sound ? ms : -1;
}

// A new playbin in this process, straight to playing: the floor the player is measured
// against, timed as tapUntilSound.
double playbinUntilSound(const QUrl &url)
{
    QElapsedTimer clock;
    clock.start();
    GstElement *playbin = gst_element_factory_make("playbin", nullptr);
    g_object_set(playbin, "uri", url.toEncoded().constData(), "volume", 0.5, "audio-sink",
                 gst_element_factory_make("pulsesink", nullptr), nullptr);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    const bool sound = sink().waitFor(true);
    const double ms = clock.nsecsElapsed() / 1e6;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    sink().waitFor(false);
    return sound ? ms : -1;
}

// The first tap of a process on the first player made, that many milliseconds after it was
// prepared (-1: never prepared, the tap sets GStreamer up). GStreamer's set-up is once per
// process: run one argument per process (--benchmark_filter=ColdTap/prepared_ms:N).
void BM_FirstSoundColdTap(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    for (auto _ : state) {
        GstAudioPlayer player(&network());
        player.setVolume(0.5);
        if (state.range(0) >= 0) {
            player.prepare();
            settle(int(state.range(0)));
        }
        const double ms = tapUntilSound(player, sink().url);
        if (ms < 0)
            return state.SkipWithError("no sound");
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_FirstSoundColdTap)
    ->Arg(-1)
    ->Arg(0)
    ->Arg(500)
    ->ArgName("prepared_ms")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Our player against a new in-process playbin, tap after tap, each a new track on the same URLs
// (so that load on the machine weighs on both alike): each side's milliseconds to the first
// sound and the ratio of the medians. The application prepares its player right after its first
// frame, long before the first tap; one round first, not counted, loads GStreamer's plugins for
// both (the cold first tap of a process is BM_FirstSoundColdTap).
void BM_FirstSoundAgainstPlaybin(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    GstAudioPlayer player(&network());
    player.setVolume(0.5);
    player.prepare();
    settle(500);
    if (tapUntilSound(player, sink().url) < 0 || playbinUntilSound(sink().url) < 0)
        return state.SkipWithError("no sound");
    std::vector<double> ours;
    std::vector<double> playbin;
    for (auto _ : state) {
        const QUrl &url = ours.size() % 2 ? sink().otherUrl : sink().url;
        ours.push_back(tapUntilSound(player, url));
        playbin.push_back(playbinUntilSound(url));
        if (ours.back() < 0 || playbin.back() < 0)
            return state.SkipWithError("no sound");
        state.SetIterationTime(ours.back() / 1000);
    }
    Spread::put(state, "ours_ms", ours);
    Spread::put(state, "playbin_ms", playbin);
    state.counters["ratio_median"] = Spread::stats(ours).median / Spread::stats(playbin).median;
}
BENCHMARK(BM_FirstSoundAgainstPlaybin)
    ->UseManualTime()
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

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

// Frames of 16-bit stereo louder than the quiet level; the runs of silence between them.
constexpr int kQuiet = 200;

bool loudFrame(const QByteArray &pcm, qsizetype frame)
{
    const char *at = pcm.constData() + 4 * frame;
    return qMax(qAbs(int(qFromLittleEndian<qint16>(at))),
                qAbs(int(qFromLittleEndian<qint16>(at + 2))))
        > kQuiet;
}

// The silence a track itself has before its first and after its last sound, in milliseconds, as
// the sink hears it: decoded by GStreamer (which, unlike a plain decoder, drops the encoder's
// delay and padding), at the player's volume, in the sink's format.
std::pair<double, double> ownSilence(const QString &file)
{
    const QStringList decode = QStringLiteral("decodebin ! audioconvert ! audioresample ! volume "
                                              "volume=%1 ! audioconvert ! audio/x-raw,format=S16LE,"
                                              "rate=44100,channels=2 ! fdsink fd=1")
                                   .arg(PlayerController::VOLUME)
                                   .split(QLatin1Char(' '));
    QProcess decoder;
    decoder.start(QStringLiteral("gst-launch-1.0"),
                  QStringList {QStringLiteral("-q"), QStringLiteral("filesrc"),
                               QStringLiteral("location=") + file, QStringLiteral("!")}
                      + decode);
    decoder.waitForFinished(10000);
    const QByteArray pcm = decoder.readAllStandardOutput();
    const qsizetype frames = pcm.size() / 4;
    qsizetype first = 0;
    while (first < frames && !loudFrame(pcm, first))
        ++first;
    qsizetype last = frames - 1;
    while (last > first && !loudFrame(pcm, last))
        --last;
    return {first * 1000.0 / 44100, (frames - 1 - last) * 1000.0 / 44100};
}

// A looping list of the three sample tracks through the player controller: the silence on the
// sink at each join, less the silence the two tracks have of their own there.
void BM_GapBetweenTracks(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    const QStringList names {"37691.mp3", "37696.mp3", "37700.mp3"};
    QVariantList ids;
    QVariantMap records;
    QList<std::pair<double, double>> own;
    const QString stream = sink().url.toString().section(QStringLiteral("/stream/"), 0, 0);
    for (qsizetype i = 0; i < names.size(); ++i) {
        ids << int(i + 1);
        records.insert(QString::number(i + 1),
                       QVariantMap {{"streamLink", QString(stream + "/stream/" + names.at(i))}});
        own << ownSilence(QStringLiteral(VELMORA_SOURCE_DIR "/server/www/stream/") + names.at(i));
    }
    auto catalog = std::make_shared<const TrackCatalog>(
        QVariantMap {{"playableTrackIDs", ids}}, QVariantMap(), QVariantMap {{"track", records}});
    for (auto _ : state) {
        Controller bus;
        GstAudioPlayer player(&network());
        PlayerController music(
            {&bus, catalog,
             [catalog](int id) { return QUrl(catalog->entries().at(id - 1).streamLink); }},
            &player);
        sink().waitFor(false);
        music.play();
        // All three and into the first again.
        const QByteArray pcm = sink().record(19500);
        music.pause();
        // The runs of silence between sounds, longest first: the three joins.
        QList<std::pair<qsizetype, qsizetype>> runs; // length, start frame
        qsizetype lastLoud = -1;
        for (qsizetype f = 0; f < pcm.size() / 4; ++f) {
            if (!loudFrame(pcm, f))
                continue;
            if (lastLoud >= 0 && f - lastLoud > 1)
                runs.append({f - lastLoud - 1, lastLoud + 1});
            lastLoud = f;
        }
        std::sort(runs.begin(), runs.end(), std::greater<>());
        if (runs.size() < 3)
            return state.SkipWithError("fewer than three joins heard");
        QList<std::pair<qsizetype, qsizetype>> joins = runs.mid(0, 3);
        std::sort(joins.begin(), joins.end(),
                  [](const auto &a, const auto &b) { return a.second < b.second; });
        double worst = 0;
        for (int j = 0; j < 3; ++j) {
            const double heard = joins.at(j).first * 1000.0 / 44100;
            const double tracks = own.at(j).second + own.at((j + 1) % 3).first;
            state.counters[QStringLiteral("join%1_heard_ms").arg(j + 1).toStdString()] = heard;
            state.counters[QStringLiteral("join%1_own_ms").arg(j + 1).toStdString()] = tracks;
            worst = qMax(worst, heard - tracks);
        }
        state.counters["gap_added_max_ms"] = worst;
        sink().waitFor(false);
    }
}
BENCHMARK(BM_GapBetweenTracks)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResumeOurs(benchmark::State &state)
{
    if (!sink().ready)
        return state.SkipWithError("no demo backend or sound server");
    GstAudioPlayer player(&network());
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
