#pragma once

#include "platform/View.h"

#include <QString>

#include <functional>

class Shape;
class Stage;
class TextField;

// The application's own alert: drawn on the stage's overlay over the dimmed screen, in the
// look the application sets, with a title, the text at body size and one button. A tap on the
// button or anywhere outside the alert closes it; while it shows, nothing under it takes a
// touch, a press or the focus. One shows at a time: a second waits for the first to close, and
// one with the same title and text as one shown or waiting is that one. Without a stage to
// draw on (no window, or one whose alerts are off, as a preview's) an alert is only logged.
class Alert
{
public:
    // Sizes in screen pixels, colours 0xRRGGBB.
    struct Look
    {
        QString font = QStringLiteral("Droid Sans");
        qreal titleSize = 17;
        qreal bodySize = 13;
        qreal width = 270; // at most; narrower on a narrow screen
        qreal padding = 16;
        qreal buttonHeight = 40;
        qreal cornerRadius = 10;
        quint32 panelColor = 0x2B2B2B;
        quint32 textColor = 0xFFFFFF;
        quint32 buttonColor = 0x0099FF;
        quint32 buttonTextColor = 0xFFFFFF;
        qreal dimAlpha = 0.6;
        QString buttonLabel = QStringLiteral("OK");
    };

    Alert() = delete;

    static void setLook(const Look &look);
    [[nodiscard]] static Look look();

    // True when the alert is shown or waits to be; false when it could only be logged.
    static bool show(const QString &title, const QString &text);
    // The same, calling onClosed once the alert has been closed. An alert that could only be
    // logged counts as closed at once, on the next turn of the event loop.
    static bool open(const QString &title, const QString &text, std::function<void()> onClosed);
    [[nodiscard]] static bool canShow();

    // The alert shown now, nullptr when none is; how many wait behind it.
    [[nodiscard]] static class AlertView *current();
    [[nodiscard]] static int waiting();
    // Closes the alert shown now, as its button does; false when none shows.
    static bool closeCurrent();
};

// One alert on the screen: the dimmed screen, the panel, its texts and its button.
class AlertView : public View
{
    Q_OBJECT

public:
    AlertView(const QString &title, const QString &text, const Alert::Look &look, QSizeF screen);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] Shape *dim() const { return m_dim; }
    [[nodiscard]] View *panel() const { return m_panel; }
    [[nodiscard]] TextField *titleField() const { return m_titleField; }
    [[nodiscard]] TextField *textField() const { return m_textField; }
    [[nodiscard]] View *button() const { return m_button; }

Q_SIGNALS:
    void closeRequested();

private:
    QString m_title;
    QString m_text;
    Shape *m_dim = nullptr;
    View *m_panel = nullptr;
    TextField *m_titleField = nullptr;
    TextField *m_textField = nullptr;
    View *m_button = nullptr;
};
