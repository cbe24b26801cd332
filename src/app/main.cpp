#include "app/HeadlessStartup.h"
#include "app/PreviewRunner.h"
#include "app/ProcessMemory.h"
#include "app/ScreenSetPreview.h"
#include "app/Velmora.h"
#include "controller/Controller.h"
#include "model/Settings.h"
#include "platform/Device.h"
#include "platform/Fonts.h"
#include "platform/Stage.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QTextStream>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    ProcessMemory::configure();
    Fonts::readConfiguration();
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Settings settings;
    QString error;
    if (!Settings::parse(arguments, QProcessEnvironment::systemEnvironment(), &settings, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }
    if (!settings.screenSet.isEmpty()) {
        QCoreApplication app(argc, argv);
        ScreenSetPreview sheet(QCoreApplication::applicationFilePath(), arguments.mid(1),
                               settings.preview, settings.screenSet, settings);
        QObject::connect(&sheet, &ScreenSetPreview::finished, &app,
                         [](int code) { QCoreApplication::exit(code); });
        sheet.start();
        return app.exec();
    }
    // Nobody waits at a launch screen there: the whole synchronisation comes before the pages.
    if (settings.headless || settings.isPreview())
        settings.launchWaitMs = 0;
    // The offscreen platform has to be chosen before the application object exists.
    if (settings.isPreview()
        && !PreviewRunner::prepareOffscreen(settings.screen, settings.pixelRatio, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }

    // Without a display whatever the environment names: a headless start only syncs.
    if (settings.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (settings.headless) {
        HeadlessStartup startup(settings, Controller::instance());
        QObject::connect(&startup, &HeadlessStartup::contentLoaded, &app,
                         [] { QCoreApplication::exit(0); });
        startup.start();
        return app.exec();
    }
    // Reading the font configuration takes a few milliseconds: it runs beside everything from
    // here to the first text.
    QThreadPool fontLoader;
    fontLoader.setExpiryTimeout(0);
    Fonts::preload(&fontLoader);
    // The phone, and any Wayland session, lays itself out for the whole output and fills it,
    // unless a size was asked for.
    const QSize deviceScreen = Device::screenSize();
    const bool fillsOutput
        = !settings.isPreview() && Device::fillsOutput(settings.isArm(), settings.screenGiven);
    if (fillsOutput)
        settings.screen = deviceScreen;
    ResizeUtil::setScreenSize(settings.screen);
    Stage stage(settings.screen);
    stage.setWindowTitle(QStringLiteral("Velmora"));
    Device device(settings.arch);
    device.setWindow(&stage);
    auto *shell = new Velmora(settings, Controller::instance(), &device);
    stage.root()->addChild(shell);

    std::unique_ptr<PreviewRunner> preview;
    if (settings.isPreview()) {
        preview = std::make_unique<PreviewRunner>(shell, &stage, settings.preview);
        QObject::connect(preview.get(), &PreviewRunner::finished, &app,
                         [](int code) { QCoreApplication::exit(code); });
        preview->start();
    }
    Device::show(&stage, fillsOutput);
    shell->initApp();
    return app.exec();
}
