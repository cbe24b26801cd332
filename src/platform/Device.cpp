/*
 * Answers questions about the screen and platform through static calls on the Qt application, and
 * keeps what was asked for (screen awake, full screen, quit handler) per object, so that it can be
 * read back even where no window follows it.
 */
#include "platform/Device.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>

Q_LOGGING_CATEGORY(lcDevice, "velmora.device", QtInfoMsg)

Device::Device(QString arch, QObject *parent) : QObject(parent), m_arch(std::move(arch)) { }

QSize Device::screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

qreal Device::pixelRatio()
{
    // The cast gives null without an application, and for a plain QCoreApplication, which has no
    // screens; the ratio is then 1.
    const auto *app = qobject_cast<const QGuiApplication *>(QCoreApplication::instance());
    return app ? app->devicePixelRatio() : 1.0;
}

bool Device::fillsOutput(bool arm, bool sizeAskedFor)
{
    // Without a screen, screenSize() is QSize(), which is -1 x -1 and so not valid: there is no
    // output to fill.
    return !sizeAskedFor && screenSize().isValid()
        && (arm || QGuiApplication::platformName() == QLatin1String("wayland"));
}

void Device::show(QWidget *window, bool fillOutput)
{
    qCDebug(lcDevice) << "showing" << window->size() << (fillOutput ? "full screen" : "");
    if (fillOutput)
        window->showFullScreen();
    else
        window->show();
}

bool Device::isArm() const
{
    return m_arch.compare(QLatin1String("ARM"), Qt::CaseInsensitive) == 0;
}

void Device::keepScreenAwake()
{
    if (m_keepAwake)
        return;
    m_keepAwake = true;
    // Qt offers no wake lock of its own; the state is kept for the platform layer to honour.
    qCDebug(lcDevice) << "keeping the screen awake";
}

void Device::setFullScreen(bool fullScreen)
{
    // Recorded before the early return, so isFullScreen() answers for a desktop or a missing
    // window too.
    m_fullScreen = fullScreen;
    if (!m_window || !isArm())
        return;
    // Only the full-screen flag changes; others, such as maximized, stay as they were.
    if (fullScreen)
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
    else
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowFullScreen);
}

void Device::quit()
{
    if (m_quit) {
        m_quit();
        return;
    }
    QCoreApplication::exit(0);
}
