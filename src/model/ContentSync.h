#pragma once

#include <QObject>
#include <QString>

#include <memory>

class LoaderItem;
class LoaderQueue;
class Model;
class ModuleSync;
class QNetworkAccessManager;
class StorageBatch;

// Brings the asset files that the modules name up to date once the pages have queued theirs:
// downloads changed and missing files, writes them, then loads every queued local file.
class ContentSync : public QObject
{
    Q_OBJECT

public:
    // Local files read at once.
    static constexpr int LOCAL_READS = 12;
    // Asset downloads at once, spread over two network managers (Qt opens at most six
    // connections to one server per manager).
    static constexpr int REMOTE_DOWNLOADS = 12;

    ContentSync(Model &store, const ModuleSync &modules, QNetworkAccessManager *network);
    ~ContentSync() override;

    [[nodiscard]] LoaderQueue *localQueue() const { return m_localContent.get(); }
    [[nodiscard]] LoaderQueue *remoteQueue() const { return m_remoteContent.get(); }

    void queueLocal(LoaderItem *item);
    void queueRemote(LoaderItem *item);

    // Once per start; later calls do nothing.
    void start();

Q_SIGNALS:
    void remoteContentLoaded();
    void contentLoaded();

private:
    void checkMD5s();
    void updateContent();
    void saveNewContent();
    void onLocalContentLoaded();

    Model &m_store;
    const ModuleSync &m_modules;
    std::unique_ptr<LoaderQueue> m_localContent;
    std::unique_ptr<LoaderQueue> m_remoteContent;
    std::unique_ptr<StorageBatch> m_contentBatch;
    bool m_started = false;
    bool m_loaded = false;
};
