/*
 * Gives tests a hand-driven animation clock and an offscreen platform with a screen of known size.
 */
#include "TestSupport.h"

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
    // The clock moves first because advance() reads the time back through elapsed().
    m_elapsed += ms;
    // A stopped driver does not tick, as Qt's own does not; advancing it would restart it.
    if (isRunning())
        advance();
}

void ManualAnimationDriver::run(int ms)
{
    // The last step takes the remainder: run(40) makes steps of 16, 16 and 8 ms, and run(0) makes
    // none.
    for (int done = 0; done < ms; done += 16)
        step(qMin(16, ms - done));
}

namespace TestSupport {

void prepareOffscreen(int width, int height)
{
    // The process id keeps test programs that run side by side out of each other's folder.
    const QString runtime = QDir::tempPath() + QLatin1String("/velmora-test-runtime-")
        + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(runtime);
    // A runtime directory is expected to be accessible to its owner alone.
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
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    // Test mode keeps standard paths away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace TestSupport
