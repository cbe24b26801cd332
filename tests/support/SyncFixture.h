/*
 * Lays out a temporary folder as an installed app, an empty storage and a web root, then runs the
 * real content store on it and records which load events it sends. Tests usually change the
 * server's module files or the settings first, call start(), and then compare storage with the
 * server or read the log. The waits work through the shared event list, which the controller's
 * listeners fill and makeModel() empties. Serving the web root over HTTP is left to the test.
 */
#pragma once

#include "controller/Controller.h"
#include "events/Event.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "platform/Json.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A whole start of the content store against a served copy of tests/fixtures/sync: the shipped
// modules in install/assets, the content server's copy in www/content/42, storage empty.
class SyncFixture
{
public:
    // The events written to the list. runData() and runContent() wait for two of them, so taking
    // DATA_LOADED or CONTENT_LOADED out would make those waits run into their timeout.
    static inline const QList<EventType<Event>> kEvents
        = {Model::LOCAL_DATA_LOADED, Model::DATA_LOADED, Model::REMOTE_CONTENT_LOADED,
           Model::CONTENT_LOADED};

    SyncFixture()
    {
        // Both copies come from the same fixture, so the server starts out with nothing newer than
        // the installed modules until a test edits it.
        copyTree(QStringLiteral(VELMORA_FIXTURES_DIR "/sync/assets"), installDir() + "/assets");
        copyTree(QStringLiteral(VELMORA_FIXTURES_DIR "/sync/assets"), serverDir());
        settings = Settings::defaults();
        settings.installDir = installDir();
        settings.storageDir = storageDir();
        settings.logFile = m_dir.filePath(QStringLiteral("velmora.log"));
        // Kept well below the 15000 ms waits of runData() and runContent(): five such timeouts in
        // a row would use up a whole wait.
        settings.packageTimeoutMs = 3000;
        settings.downloadTimeoutMs = 3000;
        settings.flickrApiKey = QStringLiteral("flickrkey0123456789");
    }
    // Members go in reverse order of declaration, so without this the folder and the listening
    // object would be gone before the store.
    ~SyncFixture() { model.reset(); }

    [[nodiscard]] QString root() const { return m_dir.path(); }
    [[nodiscard]] QString installDir() const { return m_dir.filePath(QStringLiteral("install")); }
    [[nodiscard]] QString storageDir() const { return m_dir.filePath(QStringLiteral("storage")); }
    // Ends in a slash, unlike the other paths here, so relative names are appended directly.
    [[nodiscard]] QString storageAssets() const
    {
        return storageDir() + QStringLiteral("/assets/");
    }
    [[nodiscard]] QString wwwDir() const { return m_dir.filePath(QStringLiteral("www")); }
    [[nodiscard]] QString serverDir() const { return wwwDir() + QStringLiteral("/content/42"); }

    // A fresh controller and store; the previous store (if any) is dropped first.
    Model *makeModel()
    {
        // The store holds a plain pointer to the controller, so it has to go before the controller
        // is replaced.
        model.reset();
        controller = std::make_unique<Controller>();
        events.clear();
        // Listening starts before the store is built, so an event sent during its construction is
        // recorded too.
        for (const EventType<Event> &type : kEvents)
            controller->listen(type, &m_listening, [this](Event &e) { events << e.type(); });
        model = std::make_unique<Model>(settings, controller.get());
        return model.get();
    }

    // loadData up to "dataLoaded".
    bool runData()
    {
        // The list is cleared only in makeModel(), so on a store that has already loaded its data
        // the wait ends at once on the earlier event.
        model->loadData();
        return QTest::qWaitFor([this] { return events.contains(Model::DATA_LOADED); }, 15000);
    }
    // loadContent up to "contentLoaded".
    bool runContent()
    {
        model->loadContent();
        return QTest::qWaitFor([this] { return events.contains(Model::CONTENT_LOADED); }, 15000);
    }
    // One whole start: a new store, its data, its content.
    bool start()
    {
        makeModel();
        return runData() && runContent();
    }

    // The log's texts, without their date and time.
    [[nodiscard]] QStringList logTexts() const
    {
        QFile file(settings.logFile);
        QStringList texts;
        if (!file.open(QIODevice::ReadOnly))
            return texts;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            // Only the first tab cuts: "time\ta\tb" gives "a\tb". Lines without a tab are dropped,
            // among them the empty piece after the last newline.
            const qsizetype tab = line.indexOf('\t');
            if (tab >= 0)
                texts << QString::fromUtf8(line.mid(tab + 1));
        }
        return texts;
    }
    void clearLog() const { QFile(settings.logFile).resize(0); }
    [[nodiscard]] QStringList logStartingWith(const QString &prefix) const
    {
        QStringList found;
        for (const QString &text : logTexts()) {
            if (text.startsWith(prefix))
                found << text;
        }
        return found;
    }

    // Reads, changes and writes one of the server's module files.
    void editServerModule(const QString &module, const std::function<void(QJsonObject &)> &edit)
    {
        const QString path = serverDir() + u'/' + module + QStringLiteral(".json");
        // The file is written back in Qt's own JSON layout, so its bytes may change even where its
        // content does not.
        QJsonObject object = Json::parse(readFile(path)).object();
        edit(object);
        writeFile(path, QJsonDocument(object).toJson());
    }
    void setServerStamp(const QString &module, qint64 stamp)
    {
        editServerModule(QStringLiteral("QXPackage"), [&](QJsonObject &package) {
            // toObject() returns a copy, so the changed stamps have to be inserted into the
            // package again. A package without stamps gets a new object holding just this one.
            QJsonObject stamps = package.value(QStringLiteral("moduleTimeStamps")).toObject();
            stamps.insert(module, stamp);
            package.insert(QStringLiteral("moduleTimeStamps"), stamps);
        });
    }

    // The server's files whose copy in storage differs (modules compared as JSON).
    [[nodiscard]] QStringList differingFromServer() const
    {
        QStringList differing;
        // The walk covers the server's files, so a file found only in storage is not reported.
        QDirIterator it(serverDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(serverDir()).relativeFilePath(it.next());
            const QByteArray served = readFile(serverDir() + u'/' + name);
            const QByteArray stored = readFile(storageAssets() + name);
            const bool same = name.endsWith(QLatin1String(".json"))
                ? Json::parse(served) == Json::parse(stored)
                : served == stored;
            // readFile() gives empty bytes for a missing file, so an empty served file would seem
            // equal to one never stored; the existence check tells them apart.
            if (!same || !QFile::exists(storageAssets() + name))
                differing << name;
        }
        return differing;
    }
    // Staging files of interrupted writes anywhere in storage.
    [[nodiscard]] QStringList stagingFiles() const
    {
        QStringList found;
        // Hidden and system entries are included so that staging names beginning with a dot are
        // found; folders ending in ~ count as well.
        QDirIterator it(storageDir(),
                        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(u'~'))
                found << path;
        }
        return found;
    }

    // A file that cannot be opened reads as empty, with no error.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    // Existing files in the target are overwritten and others stay; empty folders are not copied.
    static void copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            writeFile(to + u'/' + QDir(from).relativeFilePath(path), readFile(path));
        }
    }

    // Change these before makeModel() or start(), which pass them to the store.
    Settings settings;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<Model> model;
    QStringList events;

private:
    QTemporaryDir m_dir;
    // Context object for the controller's listeners, alive across every store the fixture makes.
    QObject m_listening;
};
