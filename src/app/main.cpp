#include "app/Settings.h"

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
    return 0;
}
