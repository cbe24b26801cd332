#pragma once

// A content store over hand-written modules in a temporary install dir. The content server is a
// closed loopback port, so the server check fails at once and the local modules are used.

#include "app/Settings.h"
#include "controller/Controller.h"
#include "model/Model.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ModuleFixture
{
public:
    // modules: module name ("QXApp", "QXMusic", ...) -> its JSON object.
    explicit ModuleFixture(const QMap<QString, QJsonObject> &modules)
    {
        const QString assets = m_install.path() + QStringLiteral("/assets/");
        QDir().mkpath(assets);
        QJsonObject stamps;
        for (auto it = modules.cbegin(); it != modules.cend(); ++it) {
            stamps.insert(it.key(), 1);
            write(assets + it.key() + QStringLiteral(".json"), QJsonDocument(it.value()).toJson());
        }
        write(assets + QStringLiteral("QXPackage.json"),
              QJsonDocument(QJsonObject {{QStringLiteral("moduleTimeStamps"), stamps}}).toJson());
    }

    // A picture of that size in the install dir's assets, named by its content URL's path.
    void addPicture(const QString &path, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(m_install.path() + QStringLiteral("/assets/") + path);
    }

    [[nodiscard]] Settings settings() const
    {
        Settings settings = Settings::defaults();
        settings.installDir = m_install.path();
        settings.storageDir = m_storage.path();
        settings.contentServer = QStringLiteral("http://127.0.0.1:9/");
        settings.packageTimeoutMs = 2000;
        settings.downloadTimeoutMs = 2000;
        settings.arch = QStringLiteral("x86_64");
        settings.logFile = m_storage.path() + QStringLiteral("/log.txt");
        return settings;
    }

    // A store that has announced "dataLoaded" (and "contentLoaded" when content is true).
    std::unique_ptr<Model> load(Controller *controller, bool content = false) const
    {
        auto model = std::make_unique<Model>(settings(), controller);
        waitFor(controller, Model::DATA_LOADED, [&] { model->loadData(); });
        if (content)
            waitFor(controller, Model::CONTENT_LOADED, [&] { model->loadContent(); });
        return model;
    }

    static void waitFor(Controller *controller, const QString &type,
                        const std::function<void()> &start)
    {
        bool seen = false;
        const auto id = controller->addEventListener(type, [&](Event &) { seen = true; });
        start();
        QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
        controller->removeEventListener(id);
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_install;
    QTemporaryDir m_storage;
};
