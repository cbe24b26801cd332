/*
 * Times a start of the store against curl, both fetching the same thousand files from one local
 * server. Backend builds an installed tree and a served tree in a temporary directory, starts the
 * server through a script and lists the files' URLs for curl. Both benchmarks share that one
 * Backend and call resetStorage() while the clock is stopped. The start benchmark then goes from
 * loadData() to DATA_LOADED, loadContent() and CONTENT_LOADED, which ends its event loop.
 */
#include "CoreBenchmarkMain.h"
#include "controller/Controller.h"
#include "events/Event.h"
#include "model/Model.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>

// A start whose content check finds 1,000 changed assets of 20 KB on the demo content server
// (nginx on loopback), against curl fetching the same URLs eight at a time.
namespace {

constexpr int kAssets = 1000;
// Also the success check after a start: an installed lyrics file is the three bytes "old", a
// served one 20480 bytes.
constexpr int kAssetSize = 20 * 1024;

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open() creates no folders, so they are made first. A failure ends the program, since
    // a benchmark over half a tree would measure nothing useful.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The server's copy of lyrics i.
QByteArray lyrics(int i)
{
    QByteArray body(kAssetSize, 'l');
    // Neighbouring files differ in their first byte, so their digests differ too; the letters
    // repeat after 26, so files 1 and 27 both start with 'b'.
    body[0] = char('a' + i % 26);
    return body;
}

// A tracks module whose lyrics carry the digests of the server's files, or a stale digest.
QByteArray tracks(bool current)
{
    QByteArray out = "{";
    for (int i = 0; i < kAssets; ++i) {
        // "old" is no 32-digit MD5 in hex, so it can match no file's digest.
        const QByteArray digest = current
            ? QCryptographicHash::hash(lyrics(i), QCryptographicHash::Md5).toHex()
            : QByteArray("old");
        out += (i ? "," : "") + QByteArray("\"QXTrack[") + QByteArray::number(i)
            + "]\":{\"name\":\"T\",\"lyricsURL\":\"qxconfig:\\/\\/\\/lyrics\\/"
            + QByteArray::number(i) + ".html\",\"lyricsMD5\":\"" + digest + "\"}";
    }
    return out + "}";
}

class Backend
{
public:
    Backend()
    {
        const QString install = m_dir.filePath("install/assets/");
        const QString server = m_dir.filePath("www/content/7/");
        const QByteArray app = R"({"identifier":7,"longName":"Bench"})";
        const QByteArray shows = R"({"showsFeedPath":"","showsFeedMD5":""})";
        for (const QString &root : {install, server}) {
            writeFile(root + "QXApp.json", app);
            writeFile(root + "QXShows.json", shows);
        }
        // The two packages differ in one stamp, QXTracks at 1 installed and 2 served; the app and
        // shows modules are the same on both sides.
        writeFile(install + "QXPackage.json",
                  R"({"moduleTimeStamps":{"QXApp":1,"QXShows":1,"QXTracks":1}})");
        writeFile(server + "QXPackage.json",
                  R"({"moduleTimeStamps":{"QXApp":1,"QXShows":1,"QXTracks":2}})");
        writeFile(install + "QXTracks.json", tracks(false));
        writeFile(server + "QXTracks.json", tracks(true));
        QFile list(m_dir.filePath("curl.cfg"));
        list.open(QIODevice::WriteOnly);
        for (int i = 0; i < kAssets; ++i) {
            writeFile(install + "lyrics/" + QString::number(i) + ".html", "old");
            writeFile(server + "lyrics/" + QString::number(i) + ".html", lyrics(i));
        }
        const QString script = QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh");
        // execute() waits for the script and returns a negative value if it cannot start or
        // crashes, so the comparison with 0 covers these too. The server's address is read from
        // the ini after that, which is why the URLs are written last.
        if (QProcess::execute("bash",
                              {script, "start", m_dir.filePath("state"), m_dir.filePath("www")})
            != 0)
            qFatal("demo backend did not start");
        QSettings ini(m_dir.filePath("state/velmora.ini"), QSettings::IniFormat);
        m_contentServer = ini.value("content-server").toString();
        for (int i = 0; i < kAssets; ++i) {
            // The address has to end in a slash, as "7/" is appended directly; 7 is the folder
            // below www/content that the served tree was written to.
            list.write("url = \""
                       + (m_contentServer + "7/lyrics/" + QString::number(i) + ".html").toUtf8()
                       + "\"\noutput = \""
                       + m_dir.filePath("curl/" + QString::number(i) + ".html").toUtf8() + "\"\n");
        }
    }
    ~Backend()
    {
        QProcess::execute("bash",
                          {QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh"), "stop",
                           m_dir.filePath("state")});
    }

    // Storage as a previous start left it: the old modules, so every asset is out of date again.
    void resetStorage()
    {
        // The first call copies the whole installed tree. As storage() did not exist, neither does
        // its assets folder, and cp creates it under that name instead of nesting a second one
        // inside.
        if (!QFileInfo::exists(storage())) {
            QDir().mkpath(storage());
            if (QProcess::execute("cp",
                                  {"-r", m_dir.filePath("install/assets"), storage() + "/assets"})
                != 0)
                qFatal("cannot copy the old modules into storage");
            // The output paths in curl.cfg point into this folder, and curl is not told to create
            // it.
            QDir().mkpath(m_dir.filePath("curl"));
            return;
        }
        // Later calls put back two modules and leave the lyrics files alone: the stale digests in
        // QXTracks.json are what marks them as changed. QFile::copy() refuses to overwrite, hence
        // the remove() first.
        for (const QString &name : QStringList {"QXPackage.json", "QXTracks.json"}) {
            QFile::remove(storage() + "/assets/" + name);
            QFile::copy(m_dir.filePath("install/assets/") + name, storage() + "/assets/" + name);
        }
    }

    Settings settings() const
    {
        Settings s = Settings::defaults();
        s.installDir = m_dir.filePath("install");
        s.storageDir = storage();
        s.contentServer = m_contentServer;
        // BENCH_LOG keeps the store's log, whose times show where a start spends its time.
        s.logFile = qEnvironmentVariable("BENCH_LOG", m_dir.filePath("velmora.log"));
        return s;
    }
    QString curlConfig() const { return m_dir.filePath("curl.cfg"); }

private:
    QString storage() const { return m_dir.filePath("storage"); }

    // Members are destroyed after the destructor's body, so the server has been told to stop
    // before its files are deleted.
    QTemporaryDir m_dir;
    QString m_contentServer;
};

Backend &backend()
{
    // Built at the first call, which both benchmarks make with the timing paused, so writing the
    // trees and starting the server is not measured. It lives until the program exits.
    static Backend instance;
    return instance;
}

void BM_StartDownloading1000Assets(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        backend().resetStorage();
        Controller controller;
        bool done = false;
        QEventLoop loop;
        QObject listening;
        // The listeners are registered before the model exists, because its constructor takes the
        // controller. The pointer is filled in before loadData(), so the DATA_LOADED listener
        // finds it set.
        Model *started = nullptr;
        controller.listenOnce(Model::DATA_LOADED, &listening,
                              [&](Event &) { started->loadContent(); });
        controller.listenOnce(Model::CONTENT_LOADED, &listening, [&](Event &) {
            done = true;
            loop.quit();
        });
        // Gives up after two minutes. Timeout and success both quit the loop, and only done tells
        // them apart. With the loop as its context, the timer dies with it and cannot fire into a
        // later iteration.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        state.ResumeTiming();

        Model model(backend().settings(), &controller);
        started = &model;
        model.loadData();
        loop.exec();
        state.PauseTiming();
        const QString last = model.localURL("qxconfig:///lyrics/999.html");
        const char *error = !done                  ? "no contentLoaded"
            : QFileInfo(last).size() != kAssetSize ? "assets not replaced"
                                                   : nullptr;
        state.ResumeTiming();
        // SkipWithError() does not leave a range-based loop by itself, so the break does.
        if (error) {
            state.SkipWithError(error);
            break;
        }
    }
}
// Wall-clock time, because a start mostly waits on the network and the curl run happens in another
// process; this process's CPU time would miss both.
BENCHMARK(BM_StartDownloading1000Assets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_CurlParallel8(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        backend().resetStorage();
        state.ResumeTiming();
        // The clock already runs here, so launching the curl process counts towards its time.
        QProcess curl;
        curl.start("curl",
                   {"--parallel", "--parallel-max", "8", "-s", "-K", backend().curlConfig()});
        // waitForFinished() is also false when curl could not be started at all.
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
            state.SkipWithError("curl failed");
    }
}
BENCHMARK(BM_CurlParallel8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

VELMORA_CORE_BENCHMARK_MAIN()
