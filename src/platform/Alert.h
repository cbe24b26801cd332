#pragma once

#include <QString>

#include <functional>

// A modal alert with one OK button that does not block the caller. Without a screen to show it
// on (no QApplication, or an offscreen or minimal platform) it is only logged.
class Alert
{
public:
    Alert() = delete;

    // True when a message box was opened.
    static bool show(const QString &title, const QString &text);
    // The same, calling onClosed once the alert has been closed. An alert that could only be
    // logged counts as closed at once, on the next turn of the event loop. The box is a window
    // of its own, so touches on it never reach the page beneath.
    static bool open(const QString &title, const QString &text, std::function<void()> onClosed);
    [[nodiscard]] static bool canShow();
};
