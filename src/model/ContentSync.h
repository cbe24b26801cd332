#pragma once

#include "model/ContentCheck.h"
#include "model/DigestManifest.h"
#include "model/RemoteContent.h"
#include "model/SyncContext.h"
#include "model/SyncReport.h"
#include "platform/ClaimableTask.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LoaderItem;
class LoaderQueue;
class ModuleSync;
class QNetworkAccessManager;
class StorageBatch;

// Brings the asset files that the modules name up to date once the pages have queued theirs:
// downloads changed and missing files, writes them, then loads every queued local file.
class ContentSync : public QObject, public RemoteContent
{
    Q_OBJECT

public:
    // Local files read at once.
    static constexpr int LOCAL_READS = 12;
    // Asset downloads at once, spread over two network managers (Qt opens at most six
    // connections to one server per manager).
    static constexpr int REMOTE_DOWNLOADS = 12;
    // A download larger than this is refused.
    static constexpr qint64 MAX_ASSET_BYTES = 64 << 20;

    ContentSync(SyncContext context, const ModuleSync &modules, QNetworkAccessManager *network);
    ~ContentSync() override;

    [[nodiscard]] LoaderQueue *localQueue() const { return m_localContent.get(); }
    [[nodiscard]] LoaderQueue *remoteQueue() const { return m_remoteContent.get(); }
    // What became of each asset found out of date or missing; only its assets are filled in.
    [[nodiscard]] const SyncReport &report() const { return m_report; }

    // Files queued once the content check has run are checked, fetched when missing and read
    // as a batch of their own, from the event loop.
    void queueLocal(LoaderItem *item);
    [[nodiscard]] QString remoteURL(const QString &contentUrl) const override;
    void queueRemoteContent(LoaderItem *item) override;
    [[nodiscard]] bool hasStarted() const { return m_started; }
    // Calls fn (unless context is gone) once every file queued so far has been read, loaded or
    // failed: after "contentLoaded", or, for files queued later, after their batch.
    void whenLoaded(QObject *context, std::function<void()> fn);

    // The file, in application storage, that keeps the digests of the assets on disk.
    static inline const QString DIGESTS_FILE = QStringLiteral("assets-digests.json");

    // Starts the asset check on a worker, against the modules as they are now, unless one runs
    // against the same modules already; start() takes its result. After each local load, so
    // that it has run by the time the modules are final and the pages are built.
    void prepare();
    // Once per start; later calls do nothing.
    void start();
    // The start-up deadline passed: downloads still running count as failed, and none start.
    void stopWaiting();

Q_SIGNALS:
    void remoteContentLoaded();
    void contentLoaded();

private:
    // What the asset check found, and the digests on disk it looked up.
    struct Checked
    {
        std::unique_ptr<DigestManifest> onDisk;
        ContentCheck::Result result;
    };
    [[nodiscard]] std::function<Checked()> checkWork() const;
    [[nodiscard]] static bool sameModules(const ContentCheck::Modules &a,
                                          const ContentCheck::Modules &b);
    void checkMD5s(const ContentCheck::Result &check);
    // Queues the download of each item's file that is missing from storage.
    void queueMissing(const QList<LoaderItem *> &items);
    void updateContent();
    void runDownloads();
    void readLate();
    void releaseHeld();
    void callWaiters();
    void onDownloaded(LoaderItem *item);
    void saveNewContent();
    void onLocalContentLoaded();
    void reportAsset(const QString &name, SyncReport::Outcome outcome, const QString &reason = {});

    SyncContext m_context;
    const ModuleSync &m_modules;
    std::unique_ptr<LoaderQueue> m_localContent;
    std::unique_ptr<LoaderQueue> m_remoteContent;
    std::unique_ptr<StorageBatch> m_contentBatch;
    std::unique_ptr<DigestManifest> m_onDisk;
    std::optional<ClaimableTask<Checked>> m_check;
    ContentCheck::Modules m_checkedModules; // what m_check checks
    // Digests the current modules give, and those of the downloads in the batch, by file.
    QHash<QString, QString> m_expected;
    QHash<QString, QString> m_downloaded;
    QHash<QString, QStringList> m_namesOf; // content URLs of the downloads in the batch, by file
    SyncReport m_report;
    QList<LoaderItem *> m_late; // queued since the last late batch began
    QList<LoaderItem *> m_held; // late reads waiting for their files' downloads
    QList<QPair<QPointer<QObject>, std::function<void()>>> m_waiters;
    bool m_lateScheduled = false;
    bool m_remoteAnnounced = false;
    bool m_started = false;
    bool m_loaded = false;
    bool m_pastDeadline = false;
};
