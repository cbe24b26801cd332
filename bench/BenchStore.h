#pragma once

// The content store the list and page benchmarks build their rows on: asset files written into a
// temporary install folder, and a model that has finished loading them.

#include "controller/Controller.h"
#include "model/Model.h"
#include "model/Settings.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace BenchStore {

// Writes each named JSON file into the install folder's assets.
inline void writeAssets(const QString &install,
                        std::initializer_list<std::pair<const char *, QByteArray>> files)
{
    QDir().mkpath(install + QLatin1String("/assets"));
    for (const auto &[name, json] : files) {
        QFile file(install + QLatin1String("/assets/") + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(json);
    }
}

// The settings of a store in these folders whose content server never answers.
inline Settings settingsFor(const QString &install, const QString &storage)
{
    Settings settings = Settings::defaults();
    settings.installDir = install;
    settings.storageDir = storage;
    settings.contentServer = QStringLiteral("http://127.0.0.1:9/");
    settings.logFile = storage + QLatin1String("/log.txt");
    return settings;
}

// A model over these settings, returned once it has loaded its data (or after five seconds).
inline std::unique_ptr<Model> loaded(const Settings &settings,
                                     Controller *controller = Controller::instance())
{
    auto model = std::make_unique<Model>(settings, controller);
    QEventLoop loop;
    controller->listenOnce(Model::DATA_LOADED, &loop, [&loop](Event &) { loop.quit(); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    model->loadData();
    loop.exec();
    return model;
}

} // namespace BenchStore
