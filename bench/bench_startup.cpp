// Cold starts until the first frame that shows the home page with both bars (faded in past
// opacity 0), against two programs that link nothing of ours: the floor, a window that
// initialises the libraries a start needs and waits one animation step (startup_floor.cpp), and
// an empty Qt Widgets window of the same size (startup_reference.cpp), each until its first frame.
// The shell runs as a program of its own too (startup_shell.cpp), linking what the application
// links and nothing of the benchmark's. The two alternate, each start in a fresh process, so a load
// on the machine weighs on both alike; peak RSS as each child reports it. Offscreen by default; run
// with QT_QPA_PLATFORM=xcb under Xvfb for a real window.

#include "Catalogue.h"
#include "FrameClock.h"
#include "Spread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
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

struct Run
{
    double mainMs = 0; // the child's main() entered
    double contentMs = 0; // "contentLoaded" handled, the first full frame not yet painted
    double shownMs = 0;
    double readyMs = 0;
    double peakRssMiB = 0; // by the end: with what the start did after its first frame
    double shownRssMiB = 0; // by the first frame with the bars visible
    bool ok = false;
};

Run spawnChild(const std::string &program, const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char *> argv;
    std::string self = program;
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
    waitpid(pid, &status, 0);

    Run run;
    for (const QString &line : QString::fromStdString(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        if (parts.first() == QLatin1String("hwm")) {
            run.peakRssMiB = parts.value(1).toDouble() / 1024.0;
            continue;
        }
        if (parts.first() == QLatin1String("hwm-shown")) {
            run.shownRssMiB = parts.value(1).toDouble() / 1024.0;
            continue;
        }
        if (parts.first().startsWith(QLatin1String("hwm-")))
            continue;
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

std::string shell()
{
    return STARTUP_SHELL;
}

// The demo backend and a storage dir that has seen one complete start.
struct Backend
{
    QTemporaryDir state;
    QTemporaryDir storage;
    std::unique_ptr<Catalogue> catalogue; // none: the shipped modules and the demo tree
    bool ok = false;

    explicit Backend(int catalogueSize = 0)
    {
        if (catalogueSize > 0)
            catalogue = std::make_unique<Catalogue>(catalogueSize);
        QStringList command {QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh"),
                             QStringLiteral("start"), state.path()};
        if (catalogue)
            command.append(catalogue->wwwDir());
        ok = (!catalogue || catalogue->ok)
            && QProcess::execute(QStringLiteral("bash"), command) == 0;
        if (ok)
            ok = spawnChild(shell(), args()).ok;
    }
    ~Backend()
    {
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh"),
                           QStringLiteral("stop"), state.path()});
    }
    // Storage as before the first run: nothing in it.
    void emptyStorage() const
    {
        QDir dir(storage.path());
        dir.removeRecursively();
        QDir().mkpath(storage.path());
    }
    [[nodiscard]] std::vector<std::string> args() const
    {
        std::vector<std::string> out {
            "--settings",    QString(state.path() + QStringLiteral("/velmora.ini")).toStdString(),
            "--storage-dir", storage.path().toStdString(),
            "--log-file",    QString(storage.path() + QStringLiteral("/log.txt")).toStdString()};
        if (catalogue) {
            out.push_back("--install-dir");
            out.push_back(catalogue->installDir().toStdString());
        }
        return out;
    }
};

Backend &backend()
{
    static Backend instance;
    return instance;
}

// Another program's unwritten data: megabytes written to a file on the storage's filesystem and
// left in the page cache, removed when this goes.
class DirtyData
{
public:
    DirtyData(const QString &folder, int megabytes)
        : m_path(QFile::encodeName(folder + QStringLiteral("/../velmora-bench-dirty.bin")))
    {
        if (megabytes <= 0)
            return;
        m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string block(1 << 20, 'd');
        for (int i = 0; m_fd >= 0 && i < megabytes; ++i) {
            if (::write(m_fd, block.data(), block.size()) != ssize_t(block.size()))
                break;
        }
    }
    ~DirtyData()
    {
        if (m_fd < 0)
            return;
        ::close(m_fd);
        ::unlink(m_path.constData());
    }
    DirtyData(const DirtyData &) = delete;
    DirtyData &operator=(const DirtyData &) = delete;

private:
    QByteArray m_path;
    int m_fd = -1;
};

using Spread::put;
using Spread::stats;

// Each iteration starts the empty window, then the shell; the counters give each side's start
// (ms) and peak memory (MiB), and the ratios of the medians.
void compare(benchmark::State &state, Backend &server, const std::function<void()> &before,
             int dirtyMegabytes)
{
    if (!server.ok) {
        state.SkipWithError("demo backend or first run failed");
        return;
    }
    std::vector<double> shellMs;
    std::vector<double> emptyMs;
    std::vector<double> shellRss;
    std::vector<double> emptyRss;
    std::vector<double> shellShownRss;
    std::vector<double> contentMs;
    std::vector<double> ratioMs; // each start against the empty window started just before it
    std::vector<double> ratioRss;
    std::vector<double> floorMs;
    std::vector<double> floorRss;
    std::vector<double> floorRatioMs; // each start against the floor started just before it
    std::vector<double> floorRatioRss;
    for (auto _ : state) {
        const Run empty = spawnChild(STARTUP_REFERENCE, {});
        const Run floor = spawnChild(STARTUP_FLOOR, {});
        before();
        const DirtyData dirty(server.storage.path(), dirtyMegabytes);
        const Run run = spawnChild(shell(), server.args());
        if (!empty.ok || !floor.ok || !run.ok) {
            state.SkipWithError("a start did not reach its first frame");
            return;
        }
        state.SetIterationTime(run.shownMs / 1000.0);
        shellMs.push_back(run.shownMs);
        emptyMs.push_back(empty.shownMs);
        shellRss.push_back(run.peakRssMiB);
        emptyRss.push_back(empty.peakRssMiB);
        shellShownRss.push_back(run.shownRssMiB);
        ratioMs.push_back(run.shownMs / empty.shownMs);
        ratioRss.push_back(run.shownRssMiB / empty.peakRssMiB);
        floorMs.push_back(floor.shownMs);
        floorRss.push_back(floor.peakRssMiB);
        floorRatioMs.push_back(run.shownMs / floor.shownMs);
        floorRatioRss.push_back(run.shownRssMiB / floor.peakRssMiB);
        contentMs.push_back(run.contentMs);
    }
    put(state, "shell_ms", shellMs);
    put(state, "empty_ms", emptyMs);
    put(state, "shell_rss_MiB", shellRss);
    put(state, "empty_rss_MiB", emptyRss);
    put(state, "shell_rss_at_frame_MiB", shellShownRss);
    put(state, "ratio_ms_each", ratioMs);
    put(state, "ratio_rss_at_frame_each", ratioRss);
    put(state, "floor_ms", floorMs);
    put(state, "floor_rss_MiB", floorRss);
    put(state, "floor_ratio_ms_each", floorRatioMs);
    put(state, "floor_ratio_rss_at_frame_each", floorRatioRss);
    if (stats(floorMs).median > 0)
        state.counters["floor_ratio_ms"] = stats(shellMs).median / stats(floorMs).median;
    if (stats(floorRss).median > 0)
        state.counters["floor_ratio_rss_at_frame"]
            = stats(shellShownRss).median / stats(floorRss).median;
    state.counters["content_loaded_ms_median"] = stats(contentMs).median;
    if (stats(emptyMs).median > 0)
        state.counters["ratio_ms"] = stats(shellMs).median / stats(emptyMs).median;
    if (stats(emptyRss).median > 0) {
        state.counters["ratio_rss"] = stats(shellRss).median / stats(emptyRss).median;
        // The empty window quits on its first frame: its peak is its peak by that frame.
        state.counters["ratio_rss_at_frame"] = stats(shellShownRss).median / stats(emptyRss).median;
    }
}

// Storage filled by an earlier start, demo backend with nothing newer than it.
void BM_SecondStart(benchmark::State &state)
{
    compare(
        state, backend(), [] {}, 0);
}
BENCHMARK(BM_SecondStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Empty storage: the first-run copy, then the whole synchronisation; with another program's
// unwritten megabytes waiting on the same filesystem (0 or 300).
void BM_FirstStart(benchmark::State &state)
{
    compare(
        state, backend(), [] { backend().emptyStorage(); }, int(state.range(0)));
}
BENCHMARK(BM_FirstStart)
    ->Arg(0)
    ->Arg(300)
    ->ArgName("dirty_MiB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// Storage filled by an earlier start, with a catalogue of 10 or 5,000 tracks and shows.
void BM_SecondStartCatalogue(benchmark::State &state)
{
    Backend server(int(state.range(0)));
    compare(
        state, server, [] {}, 0);
}
BENCHMARK(BM_SecondStartCatalogue)
    ->Arg(10)
    ->Arg(5000)
    ->ArgName("tracks_and_shows")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// A content server that takes every connection and never answers: each request stalls.
class StallingServer
{
public:
    StallingServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), size) != 0
            || ::listen(m_fd, 128) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }
    ~StallingServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StallingServer(const StallingServer &) = delete;
    StallingServer &operator=(const StallingServer &) = delete;
    [[nodiscard]] const std::string &url() const { return m_url; }

private:
    int m_fd = -1;
    std::string m_url;
};

// Storage filled by an earlier start, every request to the content server stalling: the launch
// screen waits at most the launch wait (3 s by default) for it; launch_wait_ms and the goal (the
// wait plus 100 ms) beside the start to the first frame with the bars.
void BM_EveryModuleStalling(benchmark::State &state)
{
    Backend &server = backend();
    const StallingServer stalling;
    if (!server.ok || stalling.url().empty()) {
        state.SkipWithError("demo backend, first run or stalling server failed");
        return;
    }
    constexpr double kLaunchWaitMs = 3000;
    std::vector<std::string> args = server.args();
    args.insert(args.end(),
                {"--content-server", stalling.url(), "--launch-wait",
                 std::to_string(int(kLaunchWaitMs / 1000))});
    std::vector<double> shownMs;
    std::vector<double> contentMs;
    for (auto _ : state) {
        const Run run = spawnChild(shell(), args);
        if (!run.ok) {
            state.SkipWithError("a start did not reach its first frame");
            return;
        }
        state.SetIterationTime(run.shownMs / 1000.0);
        shownMs.push_back(run.shownMs);
        contentMs.push_back(run.contentMs);
    }
    put(state, "shell_ms", shownMs);
    put(state, "content_loaded_ms", contentMs);
    state.counters["launch_wait_ms"] = kLaunchWaitMs;
    state.counters["goal_ms"] = kLaunchWaitMs + 100;
}
BENCHMARK(BM_EveryModuleStalling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // One start by hand, as each timed one runs: the shell program with the rest of the line.
    if (argc > 1 && std::string(argv[1]) == "--child-shell") {
        argv[1] = const_cast<char *>(STARTUP_SHELL);
        execv(STARTUP_SHELL, argv + 1);
        std::perror(STARTUP_SHELL);
        return 2;
    }
    // Set here, inherited by both children.
    FrameClock::choosePlatform(kScreen);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
