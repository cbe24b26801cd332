// One frame of the home page at 480x800, and one frame while a page slides in: the cost of a
// full repaint of the window (title bar, pages, tab bar). Median and 99th percentile per frame.

#include "app/PreviewRunner.h"
#include "app/Settings.h"
#include "app/Velmora.h"
#include "controller/Controller.h"
#include "display/PageContainer.h"
#include "platform/Device.h"
#include "platform/Stage.h"
#include "utils/ResizeUtil.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

const QSize kScreen(480, 800);

// Animation time advanced by hand, so each measured frame is one 16 ms step of the transition.
class StepDriver : public QAnimationDriver
{
public:
    void step(int ms)
    {
        m_elapsed += ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

struct App
{
    QTemporaryDir storage;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Device> device;
    Velmora *shell = nullptr;

    App()
    {
        Settings settings = Settings::defaults();
        settings.installDir = QStringLiteral(VELMORA_SOURCE_DIR);
        settings.storageDir = storage.path();
        // Offline start: the shipped modules and pictures, no server to wait for.
        settings.contentServer = QStringLiteral("http://127.0.0.1:9/");
        settings.logFile = storage.path() + QStringLiteral("/log.txt");
        ResizeUtil::setScreenSize(kScreen);
        stage = std::make_unique<Stage>(kScreen);
        device = std::make_unique<Device>(settings.arch);
        shell = new Velmora(settings, Controller::instance(), device.get());
        stage->root()->addChild(shell);
        QEventLoop loop;
        QObject::connect(shell, &Velmora::ready, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        stage->show();
        shell->initApp();
        loop.exec();
    }
};

std::unique_ptr<App> &appSlot()
{
    static std::unique_ptr<App> instance;
    return instance;
}

App &app()
{
    if (!appSlot())
        appSlot() = std::make_unique<App>();
    return *appSlot();
}

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall time of one full repaint, and the thread's CPU time for it (immune to preemption by
// other processes on a busy machine).
struct Frame
{
    double wallMs = 0;
    double cpuMs = 0;
};

Frame paintFrame(Stage *stage)
{
    QElapsedTimer clock;
    const double cpu = threadCpuMs();
    clock.start();
    stage->viewport()->repaint();
    return {double(clock.nsecsElapsed()) / 1e6, threadCpuMs() - cpu};
}

class Samples
{
public:
    void add(benchmark::State &state, const Frame &frame)
    {
        state.SetIterationTime(frame.wallMs / 1000.0);
        m_wall.push_back(frame.wallMs);
        m_cpu.push_back(frame.cpuMs);
    }
    void report(benchmark::State &state)
    {
        put(state, "wall", m_wall);
        put(state, "cpu", m_cpu);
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
    }

    std::vector<double> m_wall;
    std::vector<double> m_cpu;
};

void BM_HomePageFrame(benchmark::State &state)
{
    App &application = app();
    Samples samples;
    for (auto _ : state)
        samples.add(state, paintFrame(application.stage.get()));
    samples.report(state);
}
BENCHMARK(BM_HomePageFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_PageTransitionFrame(benchmark::State &state)
{
    App &application = app();
    Controller *controller = Controller::instance();
    StepDriver driver;
    driver.install();
    Samples samples;
    bool deeper = false;
    for (auto _ : state) {
        if (!controller->isLocked()) {
            // Alternate a slide to a deeper page and back.
            deeper = !deeper;
            if (deeper)
                controller->gotoPage(QStringLiteral("songDetails"));
            else
                controller->back();
        }
        driver.step(16);
        samples.add(state, paintFrame(application.stage.get()));
    }
    driver.uninstall();
    samples.report(state);
}
BENCHMARK(BM_PageTransitionFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

} // namespace

int main(int argc, char **argv)
{
    QString error;
    PreviewRunner::prepareOffscreen(kScreen, &error);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    appSlot().reset();
    return 0;
}
