// The floor that start-up figures are measured against: an empty Qt Widgets window of the phone's
// size, in a program that links nothing but Qt Widgets. Prints, like the shell's bench child,
// "main <ns>" on entry and "shown <ns>" once its first paint is over (CLOCK_MONOTONIC), then quits
// with "hwm <kB>", its own peak resident memory.

#include "ShownWindow.h"

#include <QPaintEvent>

namespace {

class Window : public ShownWindow
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        frameComplete();
    }
};

} // namespace

int main(int argc, char **argv)
{
    ChildReport::moment("main");
    QApplication app(argc, argv);
    Window window;
    return runUntilShown(app, window);
}
