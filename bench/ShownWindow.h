#pragma once

// The window of a start-up floor program: it reports "shown" and ends the program once the first
// frame that counts is flushed, and the program then prints its peak memory.

#include "ChildReport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

class ShownWindow : public QWidget
{
protected:
    // From the paint that completes the first frame; later calls do nothing.
    void frameComplete()
    {
        if (m_shown)
            return;
        m_shown = true;
        // Queued behind the flush of this paint to the window.
        QTimer::singleShot(0, this, [] {
            ChildReport::moment("shown");
            QCoreApplication::exit(0);
        });
    }

private:
    bool m_shown = false;
};

// Shows the window at the phone's size and runs until it is shown.
inline int runUntilShown(QApplication &app, QWidget &window)
{
    window.resize(480, 800);
    window.show();
    const int code = app.exec();
    ChildReport::peakMemory();
    return code;
}
