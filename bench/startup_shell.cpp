// The shell as the start-up benchmark starts it: main() as the application's, printing on
// standard output "<label> <CLOCK_MONOTONIC ns>" at its milestones ("main", "app", the store's
// events, "content", "shown" for the first frame with both bars visible, "ready") and
// "hwm-<label> <kB>" / "hwm <kB>", its peak resident memory by then. A program of its own that
// links what the application links, so that its memory is the application's.

#include "app/ProcessMemory.h"
#include "app/Velmora.h"
#include "controller/Controller.h"
#include "display/BottomTabBar.h"
#include "display/TopTitleBar.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "platform/Device.h"
#include "platform/Fonts.h"
#include "platform/Stage.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QFile>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <cstdio>
#include <functional>

namespace {

qint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void printPeakMemory(const char *label);

// Reports, on standard output, the clock when the watched widget finished a paint, and the peak
// memory until then.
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
                printPeakMemory(qPrintable(QStringLiteral("hwm-") + label));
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

// "<label> <kB>": the process's own peak resident memory so far (a spawned child's ru_maxrss
// starts from the spawning parent's).
void printPeakMemory(const char *label = "hwm")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            std::printf("%s %lld\n", label, line.mid(6).trimmed().split(' ').value(0).toLongLong());
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    mark("main");
    ProcessMemory::configure();
    Fonts::readConfiguration();
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Settings settings;
    QString error;
    if (!Settings::parse(arguments, QProcessEnvironment::systemEnvironment(), &settings, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    QApplication app(argc, argv);
    QThreadPool fontLoader;
    fontLoader.setExpiryTimeout(0);
    Fonts::preload(&fontLoader);
    ResizeUtil::setScreenSize(settings.screen);
    Stage stage(settings.screen);
    Device device(settings.arch);
    mark("app");
    auto *shell = new Velmora(settings, Controller::instance(), &device);
    // The milestones in between, for reading where a start spends its time.
    for (const auto &milestone : {Model::LOCAL_DATA_LOADED, Model::DATA_LOADED,
                                  Model::REMOTE_CONTENT_LOADED, Model::CONTENT_LOADED}) {
        Controller::instance()->listen(
            milestone, shell, [milestone](Event &) { mark(qPrintable(milestone.name())); });
    }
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
    // Both bars drawn with some opacity, not merely added at opacity 0.
    FrameProbe first(stage.viewport(), QStringLiteral("shown"), [&] {
        return shown && shell->titleBar()->effectiveOpacity() > 0
            && shell->tabBar()->effectiveOpacity() > 0;
    });
    FrameProbe full(stage.viewport(), QStringLiteral("ready"), [&] { return ready; });
    QObject::connect(shell, &Velmora::ready, &app,
                     [] { QTimer::singleShot(50, [] { QCoreApplication::exit(0); }); });
    stage.show();
    mark("shown-window");
    shell->initApp();
    mark("initApp");
    const int code = app.exec();
    printPeakMemory();
    return code;
}
