#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// Device services: the screen, the processor architecture, keeping the screen awake, the
// full-screen state of the window and quitting.
class Device : public QObject
{
    Q_OBJECT

public:
    using QuitHandler = std::function<void()>;

    // arch: the architecture the application believes it runs on ("ARM" for the phone).
    explicit Device(QString arch, QObject *parent = nullptr);

    // The primary screen's size in pixels; empty without a screen.
    [[nodiscard]] static QSize screenSize();
    // Device pixels per logical pixel (1 on a desktop monitor, 2 to 3 on phones): pictures are
    // rendered and decoded at their shown size times this, so that they stay sharp.
    [[nodiscard]] static qreal pixelRatio();
    // Whether the window fills the whole output and is laid out for it: on the phone and in any
    // Wayland session, unless a size was asked for.
    [[nodiscard]] static bool fillsOutput(bool arm, bool sizeAskedFor);
    // Shows the window full screen when it fills the output, else at its own size.
    static void show(QWidget *window, bool fillOutput);
    [[nodiscard]] QString architecture() const { return m_arch; }
    [[nodiscard]] bool isArm() const;

    // Asks the system to keep the screen on while the application runs.
    void keepScreenAwake();
    [[nodiscard]] bool keepsScreenAwake() const { return m_keepAwake; }

    // The window shown full screen or in the normal state. On a phone the window state follows;
    // a desktop window keeps its phone-sized geometry and only the state is recorded.
    void setWindow(QWidget *window) { m_window = window; }
    void setFullScreen(bool fullScreen);
    [[nodiscard]] bool isFullScreen() const { return m_fullScreen; }

    void quit();
    // Tests observe quitting instead of ending the process's event loop.
    void setQuitHandler(QuitHandler handler) { m_quit = std::move(handler); }

private:
    QString m_arch;
    QWidget *m_window = nullptr;
    bool m_keepAwake = false;
    bool m_fullScreen = false;
    QuitHandler m_quit;
};
