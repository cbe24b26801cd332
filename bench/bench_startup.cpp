// Cold start of a second run (storage filled, demo backend on loopback with nothing newer) until
// the home page and both bars are on screen, against an empty Qt Widgets window of the same size
// until its first frame. Both run offscreen, each start in a fresh process; peak RSS from wait4.

#include "app/PreviewRunner.h"
#include "app/Settings.h"
#include "app/Velmora.h"
#include "controller/Controller.h"
#include "platform/Device.h"
#include "platform/Stage.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

extern char **environ;

namespace {

const QSize kScreen(480, 800);

qint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Reports, on standard output, the clock when the watched widget finished a paint.
class FrameProbe : public QObject
{
public:
    using Check = std::function<bool()>;
    FrameProbe(QWidget *widget, QString label, Check ready)
        : m_label(std::move(label)), m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
    }
    bool done = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!done && event->type() == QEvent::Paint && m_ready()) {
            done = true;
            // The paint runs after this filter returns; the zero timer fires once it is over.
            QTimer::singleShot(0, [label = m_label] {
                std::printf("%s %lld\n", qPrintable(label), monotonicNs());
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    QString m_label;
    Check m_ready;
};

void mark(const char *label)
{
    std::printf("%s %lld\n", label, monotonicNs());
    std::fflush(stdout);
}

int runShell(int argc, char **argv)
{
    mark("main");
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Settings settings;
    QString error;
    if (!Settings::parse(arguments, QProcessEnvironment::systemEnvironment(), &settings, &error)
        || !PreviewRunner::prepareOffscreen(settings.screen, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    QApplication app(argc, argv);
    ResizeUtil::setScreenSize(settings.screen);
    Stage stage(settings.screen);
    Device device(settings.arch);
    auto *shell = new Velmora(settings, Controller::instance(), &device);
    stage.root()->addChild(shell);
    bool shown = false;
    bool ready = false;
    QObject::connect(shell, &Velmora::contentShown, [&] {
        shown = true;
        mark("content");
    });
    QObject::connect(shell, &Velmora::ready, [&] {
        ready = true;
        stage.viewport()->update();
    });
    FrameProbe first(stage.viewport(), QStringLiteral("shown"), [&] { return shown; });
    FrameProbe full(stage.viewport(), QStringLiteral("ready"), [&] { return ready; });
    QObject::connect(shell, &Velmora::ready, &app,
                     [] { QTimer::singleShot(50, [] { QCoreApplication::exit(0); }); });
    stage.show();
    shell->initApp();
    return app.exec();
}

int runEmptyWindow(int argc, char **argv)
{
    QString error;
    PreviewRunner::prepareOffscreen(kScreen, &error);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(kScreen);
    FrameProbe probe(&window, QStringLiteral("shown"), [] { return true; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (probe.done)
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
    poll.start(1);
    window.show();
    return app.exec();
}

struct Run
{
    double mainMs = 0; // the child's main() entered
    double contentMs = 0; // "contentLoaded" handled, the first full frame not yet painted
    double shownMs = 0;
    double readyMs = 0;
    double peakRssMiB = 0;
    bool ok = false;
};

Run spawnChild(const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char *> argv;
    static std::string self = QCoreApplication::applicationFilePath().toStdString();
    argv.push_back(self.data());
    std::vector<std::string> copy = args;
    for (auto &arg : copy)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const qint64 start = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);

    Run run;
    run.peakRssMiB = double(usage.ru_maxrss) / 1024.0;
    for (const QString &line : QString::fromStdString(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        const double ms = double(parts.value(1).toLongLong() - start) / 1e6;
        if (parts.first() == QLatin1String("main"))
            run.mainMs = ms;
        else if (parts.first() == QLatin1String("content"))
            run.contentMs = ms;
        else if (parts.first() == QLatin1String("shown"))
            run.shownMs = ms;
        else if (parts.first() == QLatin1String("ready"))
            run.readyMs = ms;
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.shownMs > 0;
    return run;
}

// The demo backend and a storage dir that has seen one complete start.
struct Backend
{
    QTemporaryDir state;
    QTemporaryDir storage;
    bool ok = false;

    Backend()
    {
        const QString script = QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh");
        ok = QProcess::execute(QStringLiteral("bash"),
                               {script, QStringLiteral("start"), state.path()})
            == 0;
        if (ok)
            ok = spawnChild(args()).ok;
    }
    ~Backend()
    {
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh"),
                           QStringLiteral("stop"), state.path()});
    }
    [[nodiscard]] std::vector<std::string> args() const
    {
        return {"--child-shell",
                "--settings",
                QString(state.path() + QStringLiteral("/velmora.ini")).toStdString(),
                "--storage-dir",
                storage.path().toStdString(),
                "--log-file",
                QString(storage.path() + QStringLiteral("/log.txt")).toStdString()};
    }
};

void report(benchmark::State &state, const std::vector<Run> &runs)
{
    double rss = 0;
    double main = 0;
    double content = 0;
    double ready = 0;
    for (const Run &run : runs) {
        rss = std::max(rss, run.peakRssMiB);
        main += run.mainMs;
        content += run.contentMs;
        ready += run.readyMs;
    }
    const double count = double(runs.size());
    std::vector<double> shown;
    for (const Run &run : runs)
        shown.push_back(run.shownMs);
    std::sort(shown.begin(), shown.end());
    if (!shown.empty())
        state.counters["median_ms"] = shown[shown.size() / 2];
    state.counters["peak_rss_MiB"] = rss;
    if (main > 0)
        state.counters["main_ms"] = main / count;
    if (content > 0)
        state.counters["content_loaded_ms"] = content / count;
    if (ready > 0)
        state.counters["fully_faded_in_ms"] = ready / count;
}

void BM_ShellSecondRunToHomeFrame(benchmark::State &state)
{
    static Backend backend;
    if (!backend.ok) {
        state.SkipWithError("demo backend or first run failed");
        return;
    }
    std::vector<Run> runs;
    for (auto _ : state) {
        const Run run = spawnChild(backend.args());
        if (!run.ok) {
            state.SkipWithError("start-up did not show the home page");
            return;
        }
        state.SetIterationTime(run.shownMs / 1000.0);
        runs.push_back(run);
    }
    report(state, runs);
}
BENCHMARK(BM_ShellSecondRunToHomeFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_EmptyWidgetsWindowToFirstFrame(benchmark::State &state)
{
    std::vector<Run> runs;
    for (auto _ : state) {
        const Run run = spawnChild({"--child-empty"});
        if (!run.ok) {
            state.SkipWithError("empty window did not paint");
            return;
        }
        state.SetIterationTime(run.shownMs / 1000.0);
        runs.push_back(run);
    }
    report(state, runs);
}
BENCHMARK(BM_EmptyWidgetsWindowToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child-shell")
        return runShell(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--child-empty")
        return runEmptyWindow(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
