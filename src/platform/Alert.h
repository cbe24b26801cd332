#pragma once

#include <QString>

// A modal alert with one OK button that does not block the caller. Without a screen to show it
// on (no QApplication, or an offscreen or minimal platform) it is only logged.
class Alert
{
public:
    Alert() = delete;

    // True when a message box was opened.
    static bool show(const QString &title, const QString &text);
    [[nodiscard]] static bool canShow();
};
