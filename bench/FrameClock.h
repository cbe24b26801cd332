#pragma once

// Frame timing shared by the frame benchmarks: one frame as the event loop runs it for a shown
// window, and its median and 99th percentile.

#include "app/PreviewRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace FrameClock {

// Offscreen at the phone's size, unless QT_QPA_PLATFORM already names a window system (xcb,
// under Xvfb), where frames reach a real window.
inline void choosePlatform(QSize screen)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("xcb")))
        return;
    QString error;
    PreviewRunner::prepareOffscreen(screen, 1, &error);
}

inline double cpuMs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall time of a frame, the thread's CPU time for it (immune to preemption by other processes
// on a busy machine) and the whole process's, which also counts the painting Qt hands to its
// worker threads while the frame waits for them.
struct Frame
{
    double wallMs = 0;
    double cpuMs = 0;
    double processCpuMs = 0;
};

// advance moves the picture (an animation step, a scroll move). The scene then works out what
// changed in a queued pass that marks the viewport dirty, and the update request that follows
// repaints it and flushes the backing store to the window.
template<typename Advance>
Frame run(Advance &&advance)
{
    QElapsedTimer clock;
    const double cpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    clock.start();
    advance();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    return {double(clock.nsecsElapsed()) / 1e6, cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu,
            cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process};
}

class Samples
{
public:
    void add(benchmark::State &state, const Frame &frame)
    {
        state.SetIterationTime(frame.wallMs / 1000.0);
        m_wall.push_back(frame.wallMs);
        m_cpu.push_back(frame.cpuMs);
        m_process.push_back(frame.processCpuMs);
    }
    void report(benchmark::State &state) { reportAs(state, {}); }
    // The same counters, their names after prefix.
    void reportAs(benchmark::State &state, const std::string &prefix)
    {
        put(state, prefix + "wall", m_wall);
        put(state, prefix + "cpu", m_cpu);
        put(state, prefix + "process_cpu", m_process);
    }

private:
    static void put(benchmark::State &state, const std::string &name, std::vector<double> values)
    {
        if (values.empty())
            return;
        std::sort(values.begin(), values.end());
        state.counters[name + "_median_ms"] = values[values.size() / 2];
        state.counters[name + "_p99_ms"]
            = values[std::min(values.size() - 1, values.size() * 99 / 100)];
        state.counters[name + "_max_ms"] = values.back();
    }

    std::vector<double> m_wall;
    std::vector<double> m_cpu;
    std::vector<double> m_process;
};

} // namespace FrameClock
