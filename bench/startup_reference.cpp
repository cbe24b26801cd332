// The floor that start-up figures are measured against: an empty Qt Widgets window of the phone's
// size, in a program that links nothing but Qt Widgets. Prints, like the shell's bench child,
// "main <ns>" on entry and "shown <ns>" once its first paint is over (CLOCK_MONOTONIC), then quits
// with "hwm <kB>", its own peak resident memory.

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        // Queued behind the flush of this paint to the window.
        QTimer::singleShot(0, this, [] {
            std::printf("shown %lld\n", monotonicNs());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    std::printf("main %lld\n", monotonicNs());
    std::fflush(stdout);
    QApplication app(argc, argv);
    Window window;
    window.resize(480, 800);
    window.show();
    const int code = app.exec();
    // The kernel's count of the process's own memory: a spawned child's ru_maxrss starts from the
    // spawning parent's.
    std::FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    while (status && std::fgets(line, sizeof line, status)) {
        long kb = 0;
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
            std::printf("hwm %ld\n", kb);
    }
    if (status)
        std::fclose(status);
    std::fflush(stdout);
    return code;
}
