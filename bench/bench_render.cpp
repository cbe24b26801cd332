// One frame of the home page at 480x800, and one frame while a page slides in: the cost of a
// full repaint of the window (title bar, pages, tab bar), and of an animation step with the
// repaint it causes. Median and 99th percentile per frame. Offscreen by default; run with
// QT_QPA_PLATFORM=xcb under Xvfb for frames flushed to a real window.

#include "FrameClock.h"

#include "app/Velmora.h"
#include "controller/Controller.h"
#include "display/PageContainer.h"
#include "model/Settings.h"
#include "pages/abstract/ScrollablePage.h"
#include "platform/Device.h"
#include "platform/Stage.h"
#include "utils/ResizeUtil.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

const QSize kScreen(480, 800);
// The screen's refresh interval, at which the first-visit frames follow each other.
constexpr std::chrono::milliseconds kFramePeriod(16);

// Animation time advanced by hand, so each measured frame is one 16 ms step of the transition.
class StepDriver : public QAnimationDriver
{
public:
    void step(int ms)
    {
        m_elapsed += ms;
        // A stopped driver does not tick, as Qt's own does not; advancing it would restart it.
        if (isRunning())
            advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

protected:
    // Time counts from the start, as with Qt's own driver: without this every transition after
    // the first jumped to its end in one frame, as if all the time since the last had passed.
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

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

// A full repaint of the window, with nothing else changed.
FrameClock::Frame paintFrame(Stage *stage)
{
    return FrameClock::run([stage] { stage->viewport()->update(); });
}

// Registered first, so that it runs while only the home page is built: the first visit of each
// page, whose frame builds the page, the frames that prepare it, its transition and the way
// back.
// The frames follow each other at the screen's pace, as in the application: what a page hands
// to workers before it comes in (its pictures' decodes) has the time between frames it has
// there, and what comes back from them is counted in the frame that takes it in.
void BM_FirstVisitFrame(benchmark::State &state)
{
    App &application = app();
    Controller *controller = Controller::instance();
    PageContainer *container = application.shell->container();
    StepDriver driver;
    driver.install();
    FrameClock::Samples samples;
    FrameClock::Samples builds;
    QStringList unvisited {QStringLiteral("music"),     QStringLiteral("shows"),
                           QStringLiteral("biography"), QStringLiteral("sites"),
                           QStringLiteral("videos"),    QStringLiteral("photos"),
                           QStringLiteral("twitter"),   QStringLiteral("more")};
    unvisited.removeIf([container](const QString &page) { return container->isBuilt(page); });
    int built = 0;
    bool away = false;
    auto nextFrame = std::chrono::steady_clock::now();
    for (auto _ : state) {
        nextFrame += kFramePeriod;
        std::this_thread::sleep_until(nextFrame);
        bool building = false;
        const FrameClock::Frame frame = FrameClock::run([&] {
            if (!controller->isLocked()) {
                if (away) {
                    controller->back();
                } else if (!unvisited.isEmpty()) {
                    building = true;
                    controller->gotoPage(unvisited.takeFirst());
                    ++built;
                } else {
                    controller->gotoPage(QStringLiteral("songDetails"));
                }
                away = !away;
            }
            driver.step(16);
        });
        samples.add(state, frame);
        if (building)
            builds.add(state, frame);
    }
    driver.uninstall();
    samples.report(state);
    state.counters["pages_built_at_visit"] = built;
    // The frames that built a page, apart.
    builds.reportAs(state, "build_");
}
BENCHMARK(BM_FirstVisitFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(700);

void BM_HomePageFrame(benchmark::State &state)
{
    App &application = app();
    FrameClock::Samples samples;
    for (auto _ : state)
        samples.add(state, paintFrame(application.stage.get()));
    samples.report(state);
}
BENCHMARK(BM_HomePageFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_PageTransitionFrame(benchmark::State &state)
{
    app();
    Controller *controller = Controller::instance();
    StepDriver driver;
    driver.install();
    FrameClock::Samples samples;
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
        samples.add(state, FrameClock::run([&driver] { driver.step(16); }));
    }
    driver.uninstall();
    samples.report(state);
}
BENCHMARK(BM_PageTransitionFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

// The music list dragged through 40 steps of its travel and back, each step a frame of the
// window.
void BM_ScrollFrame(benchmark::State &state)
{
    App &application = app();
    Controller *controller = Controller::instance();
    StepDriver driver;
    driver.install();
    const auto settle = [&] {
        for (int i = 0; i < 200 && controller->isLocked(); ++i)
            FrameClock::run([&driver] { driver.step(16); });
    };
    settle();
    controller->gotoPage(QStringLiteral("music"));
    settle();
    driver.uninstall();
    auto *page = qobject_cast<ScrollablePage *>(application.shell->container()->currentPage());
    if (!page) {
        state.SkipWithError("the music page is not shown");
        return;
    }
    View *area = page->scrollArea();
    const qreal travel = std::max<qreal>(area->height() - BasePage::currentHeight(), 200);
    FrameClock::Samples samples;
    int frame = 0;
    for (auto _ : state) {
        const int step = frame++ % 80;
        const int at = step < 40 ? step : 80 - step;
        samples.add(state, FrameClock::run([&] { area->setY(-at * travel / 40); }));
    }
    samples.report(state);
}
BENCHMARK(BM_ScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(800);

} // namespace

int main(int argc, char **argv)
{
    FrameClock::choosePlatform(kScreen);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    appSlot().reset();
    return 0;
}
