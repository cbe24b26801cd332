/*
 * Writes a test's modules and pictures into a temporary install folder and starts a store on them.
 * Written modules are remembered in m_modules, and load() turns that map into the package file
 * before it builds the model. Both load steps wait on an event of the global controller, for 5
 * seconds at most. The order is write, load(), then loadContent(), which uses the model that
 * load() made.
 */
#pragma once

// A content store built from modules a test writes: install and storage folders in temporary
// directories, no content server (the package check fails at once and the local modules load).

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

class StoreFixture
{
public:
    // moduleName as in the files: "QXApp", "QXHome", ...
    void writeModule(const QString &moduleName, const QVariantMap &content)
    {
        // Each module carries the same stamp. Writing a module again replaces its file and leaves
        // one entry in the map.
        m_modules.insert(moduleName, 100);
        writeFile(moduleName + QLatin1String(".json"),
                  QJsonDocument(QJsonObject::fromVariantMap(content)).toJson());
    }

    // A picture under assets/; returns its content URL.
    QString writeImage(const QString &name, const QImage &image)
    {
        QDir().mkpath(assetsDir());
        image.save(assetsDir() + u'/' + name, "PNG");
        return QStringLiteral("qxconfig:///") + name;
    }
    QString writeImage(const QString &name, QSize size, QColor color = Qt::red)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        return writeImage(name, image);
    }

    // Builds the store and waits for "dataLoaded".
    Model *load()
    {
        // The package file is written here and not earlier, so it lists the modules written up to
        // this call.
        QVariantMap stamps;
        for (auto it = m_modules.constBegin(); it != m_modules.constEnd(); ++it)
            stamps.insert(it.key(), it.value());
        writeFile(QStringLiteral("QXPackage.json"),
                  QJsonDocument(QJsonObject {{QStringLiteral("moduleTimeStamps"),
                                              QJsonObject::fromVariantMap(stamps)}})
                      .toJson());
        Settings settings = Settings::defaults();
        settings.installDir = m_install.path();
        settings.storageDir = m_storage.path();
        settings.contentServer = QStringLiteral("http://127.0.0.1:9/");
        settings.logFile = m_storage.path() + QLatin1String("/log.txt");
        settings.packageTimeoutMs = 500;
        // The reset must precede the calls to instance() below, so that the model and the listener
        // share the new controller.
        Controller::resetInstance();
        m_model = std::make_unique<Model>(settings, Controller::instance());
        bool loaded = false;
        // Listening starts before loadData(), so an event sent during that call is caught too. The
        // handler refers to a local variable, so it has to be removed before the function returns.
        const auto id = Controller::instance()->addEventListener(
            Model::DATA_LOADED, [&loaded](Event &) { loaded = true; });
        m_model->loadData();
        const bool ok = QTest::qWaitFor([&loaded] { return loaded; }, 5000);
        Controller::instance()->removeEventListener(id);
        // After a timeout the caller gets null, while model() still returns the store that was
        // built.
        return ok ? m_model.get() : nullptr;
    }

    // Runs the content queues and waits for "contentLoaded".
    bool loadContent()
    {
        bool loaded = false;
        const auto id = Controller::instance()->addEventListener(
            Model::CONTENT_LOADED, [&loaded](Event &) { loaded = true; });
        m_model->loadContent();
        const bool ok = QTest::qWaitFor([&loaded] { return loaded; }, 5000);
        Controller::instance()->removeEventListener(id);
        return ok;
    }

    [[nodiscard]] Model *model() const { return m_model.get(); }

private:
    [[nodiscard]] QString assetsDir() const { return m_install.path() + QLatin1String("/assets"); }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(assetsDir());
        QFile file(assetsDir() + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // Members go in reverse order, so the model is destroyed while both of its folders still
    // exist.
    QTemporaryDir m_install;
    QTemporaryDir m_storage;
    QMap<QString, int> m_modules;
    std::unique_ptr<Model> m_model;
};
