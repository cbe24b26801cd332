// The floor that start-up figures are measured against: an empty Qt Widgets window of the phone's
// size, in a program that links nothing but Qt Widgets. Prints, like the shell's bench child,
// "main <ns>" on entry and "shown <ns>" once its first paint is over (CLOCK_MONOTONIC), then quits
// with "hwm <kB>", its own peak resident memory.

#include "ChildReport.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

namespace {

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
            ChildReport::moment("shown");
            QCoreApplication::exit(0);
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    ChildReport::moment("main");
    QApplication app(argc, argv);
    Window window;
    window.resize(480, 800);
    window.show();
    const int code = app.exec();
    ChildReport::peakMemory();
    return code;
}
