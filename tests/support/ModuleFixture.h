#pragma once

// A content store over hand-written modules in a temporary install dir. The content server is a
// closed loopback port, so the server check fails at once and the local modules are used.

#include "controller/Controller.h"
#include "model/Model.h"
#include "model/Settings.h"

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
    ModuleFixture() = default;
    // modules: module name ("QXApp", "QXMusic", ...) -> its JSON object.
    explicit ModuleFixture(const QMap<QString, QJsonObject> &modules)
    {
        for (auto it = modules.cbegin(); it != modules.cend(); ++it)
            writeModuleJson(it.key(), it.value());
    }

    void writeModule(const QString &moduleName, const QVariantMap &content)
    {
        writeModuleJson(moduleName, QJsonObject::fromVariantMap(content));
    }

    // A picture under the install dir's assets/; returns its content URL.
    QString writeImage(const QString &name, const QImage &image)
    {
        QDir().mkpath(QFileInfo(assetsDir() + name).absolutePath());
        image.save(assetsDir() + name, "PNG");
        return QStringLiteral("qxconfig:///") + name;
    }
    QString writeImage(const QString &name, QSize size, QColor color = Qt::red)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        return writeImage(name, image);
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
        if (!m_serviceHost.isEmpty()) {
            for (QString *host :
                 {&settings.twitterSearchHost, &settings.twitterWebHost, &settings.youtubeApiHost,
                  &settings.youtubeVideoHost, &settings.flickrHost, &settings.picasaHost})
                *host = m_serviceHost;
            for (QString *host :
                 {&settings.mastodonHost, &settings.blueskyHost, &settings.peertubeHost,
                  &settings.youtubeDataHost, &settings.pixelfedHost})
                *host = QStringLiteral("http://") + m_serviceHost;
        }
        return settings;
    }

    // Every outside service at this host ("127.0.0.1:PORT"), for stores made afterwards.
    void setServiceHost(const QString &host) { m_serviceHost = host; }
    [[nodiscard]] QString storageDir() const { return m_storage.path(); }

    // A store on the given controller that has announced "dataLoaded" (and "contentLoaded" when
    // content is true).
    std::unique_ptr<Model> load(Controller *controller, bool content = false) const
    {
        auto model = std::make_unique<Model>(settings(), controller);
        waitFor(controller, Model::DATA_LOADED, [&] { model->loadData(); });
        if (content)
            waitFor(controller, Model::CONTENT_LOADED, [&] { model->loadContent(); });
        return model;
    }

    // A store on a fresh controller, both kept by the fixture; null if "dataLoaded" did not come.
    Model *load()
    {
        m_model.reset();
        m_controller = std::make_unique<Controller>();
        m_model = std::make_unique<Model>(settings(), m_controller.get());
        const bool ok = announced(Model::DATA_LOADED, [this] { m_model->loadData(); });
        return ok ? m_model.get() : nullptr;
    }

    // Runs the kept store's content queues; false if "contentLoaded" did not come.
    bool loadContent()
    {
        return announced(Model::CONTENT_LOADED, [this] { m_model->loadContent(); });
    }

    [[nodiscard]] Model *model() const { return m_model.get(); }
    // The kept store's controller; null before load().
    [[nodiscard]] Controller *controller() const { return m_controller.get(); }

    template<typename E>
    static void waitFor(Controller *controller, const EventType<E> &type,
                        const std::function<void()> &start)
    {
        bool seen = false;
        QObject waiting;
        controller->listenOnce(type, &waiting, [&seen](Event &) { seen = true; });
        start();
        QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
    }

private:
    [[nodiscard]] QString assetsDir() const
    {
        return m_install.path() + QStringLiteral("/assets/");
    }

    template<typename E>
    bool announced(const EventType<E> &type, const std::function<void()> &start)
    {
        bool seen = false;
        QObject waiting;
        m_controller->listenOnce(type, &waiting, [&seen](Event &) { seen = true; });
        start();
        return QTest::qWaitFor([&seen] { return seen; }, 10000);
    }

    void writeModuleJson(const QString &moduleName, const QJsonObject &content)
    {
        m_modules.insert(moduleName, 100);
        writeAsset(moduleName + QStringLiteral(".json"), QJsonDocument(content).toJson());
        writePackage();
    }

    void writePackage()
    {
        QJsonObject stamps;
        for (auto it = m_modules.cbegin(); it != m_modules.cend(); ++it)
            stamps.insert(it.key(), it.value());
        writeAsset(
            QStringLiteral("QXPackage.json"),
            QJsonDocument(QJsonObject {{QStringLiteral("moduleTimeStamps"), stamps}}).toJson());
    }

    void writeAsset(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(assetsDir());
        QFile file(assetsDir() + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir m_install;
    QTemporaryDir m_storage;
    QMap<QString, int> m_modules;
    QString m_serviceHost;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Model> m_model;
};
