/*
 * Gives tests an animation clock they move by hand, an offscreen screen of known size, and encoded
 * pictures. The driver is installed for as long as it lives, and time passes only through step(),
 * which run() calls frame by frame.
 */
#include "TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

ManualAnimationDriver::ManualAnimationDriver()
{
    install();
}

ManualAnimationDriver::~ManualAnimationDriver()
{
    uninstall();
}

void ManualAnimationDriver::step(int ms)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    // Added before advance(), which reads the new time through elapsed().
    m_elapsed += ms;
    // A stopped driver does not tick, as Qt's own does not; advancing it would restart it.
    if (isRunning())
        advance();
}

void ManualAnimationDriver::run(int ms)
{
    // The last step takes the remainder: 40 ms runs as 16, 16 and 8. Zero or less does nothing.
    for (int done = 0; done < ms; done += 16)
        step(qMin(16, ms - done));
}

namespace TestSupport {

void prepareOffscreen(int width, int height)
{
    // The process id keeps test programs running at the same time apart.
    const QString runtime = QDir::tempPath() + QLatin1String("/velmora-test-runtime-")
        + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(runtime);
    // Qt expects a runtime dir that only its owner can access.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    const QString config = runtime + QLatin1String("/screen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral("{\"screens\":[{\"name\":\"phone\",\"x\":0,\"y\":0,\"width\":%1,"
                                  "\"height\":%2,\"logicalDpi\":96,\"dpr\":1}]}")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
    }
    // Read when the application object is constructed; setting it later has no effect.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A missing image plugin would hand every test an empty picture, which a test of refused
    // pictures takes for a pass.
    if (!image.save(&buffer, format))
        qFatal("cannot encode a %s picture", format);
    return bytes;
}

QByteArray png(QSize size, QColor colour)
{
    // This format has no alpha channel, so the picture is opaque.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image);
}

} // namespace TestSupport
