#include "app/HeadlessStartup.h"
#include "app/Settings.h"
#include "controller/Controller.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    Settings settings;
    QString error;
    if (!Settings::parse(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(),
                         &settings, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }
    HeadlessStartup startup(settings, Controller::instance());
    QObject::connect(&startup, &HeadlessStartup::contentLoaded, &app,
                     [] { QCoreApplication::exit(0); });
    startup.start();
    return app.exec();
}
