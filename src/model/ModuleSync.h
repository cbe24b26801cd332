#pragma once

#include "model/QueuePtr.h"
#include "model/SyncContext.h"
#include "model/SyncReport.h"
#include "platform/LoaderItem.h"
#include "platform/Storage.h"

#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QNetworkAccessManager;

// Keeps the module files in step with the content server once per start: a first local load,
// a server check, the download and save of newer or missing modules, and a final local load.
// Holds the decoded modules by page name, and the ones the download replaced.
class ModuleSync : public QObject
{
    Q_OBJECT

public:
    using Modules = QMap<QString, QVariantMap>;

    // Module files read at once.
    static constexpr int LOCAL_READS = 12;
    // Module downloads at once.
    static constexpr int REMOTE_DOWNLOADS = 12;
    // A module file larger than this is refused, read or downloaded.
    static constexpr qint64 MAX_MODULE_BYTES = 16 << 20;

    ModuleSync(SyncContext context, QNetworkAccessManager *network);
    ~ModuleSync() override;

    // Once the sync gave way to the launch, the modules shown then, whatever it reads later.
    [[nodiscard]] const Modules &modules() const { return m_gaveWay ? m_shown : m_modules; }
    [[nodiscard]] const Modules &oldModules() const { return m_oldModules; }
    // What the checks of this start did with each module; its assets are not in it.
    [[nodiscard]] const SyncReport &report() const { return m_report; }

    void start();
    // The start-up deadline passed: requests still running count as failed and no more are
    // made; the sync goes on with what has arrived.
    void stopWaiting();
    // The launch waits no longer: dataLoaded goes out now with the modules of the last local
    // load, which stay what modules() gives; the sync goes on behind them and writes what it
    // fetches for the next start (whose check, which always takes the shows module, compares
    // every asset with them). Before the first local load has ended, that load gives way
    // when it ends; nothing happens once dataLoaded went out.
    void giveWay();

Q_SIGNALS:
    void localDataLoaded();
    // After the final local load; once.
    void dataLoaded();
    // The package could not be fetched or held nothing.
    void serverUnavailable();

private:
    [[nodiscard]] QString moduleFile(const QString &moduleName) const;
    // The file a local load reads: the shipped one while storage is being filled.
    [[nodiscard]] QString localModuleFile(const QString &moduleName) const;
    // Waits for storage (the first run's copy) and reads it from then on.
    void useStorage();
    // decoded: what a worker already made of text, if anything.
    [[nodiscard]] bool decodeModule(const QString &moduleName, const QByteArray &text, bool plain,
                                    QVariantMap *result, const QVariant &decoded = {});
    [[nodiscard]] static LoaderItem *moduleItem(LoaderItem::Kind kind, const QUrl &url,
                                                const QString &name);
    LoaderQueue *replaceQueue(QueuePtr &slot, const QString &name, int maxConnections);

    void logFailure(const LoaderItem *item);
    void reportModule(const QString &name, SyncReport::Outcome outcome, const QString &reason = {},
                      bool retried = false);
    void loadLocalMetadata();
    void onLocalMetadataRead();
    void loadLocalData();
    void onLocalModuleFailed(LoaderItem *item);
    void processLocalData();
    // A local load ended with m_modules: announced, and after the server check the final one.
    void localLoadEnded();
    // Whether every file written holds the bytes the last local load read from it.
    [[nodiscard]] bool storageHeldAlready(const QList<Storage::Write> &writes) const;
    void sendPackageRequest();
    void onPackageEnded();
    void checkPackage();
    void dropShowsRequest();
    void updateData();
    void onRemoteMetadata(LoaderItem *item);
    void saveNewData(const QStringList &moduleNames);
    void onFetchPartEnded();
    void onRemoteDataLoaded();

    SyncContext m_context;
    QNetworkAccessManager *m_network = nullptr;

    Modules m_modules;
    Modules m_oldModules;
    Modules m_lastLocal; // what the last local load ended with
    Modules m_shown; // the modules the launch went on with when the sync gave way
    SyncReport m_report;
    QJsonDocument m_fetchedPackage;
    // What each module's bytes decoded to in this start, by module name (plain decodes apart).
    struct Decoded
    {
        QByteArray text;
        QVariantMap module;
    };
    QHash<QString, Decoded> m_decoded;

    QueuePtr m_readQueue;
    QueuePtr m_serverQueue;
    QueuePtr m_showsQueue;
    QueuePtr m_moduleQueue;

    // The package request goes out as soon as the app's identifier is known, and the shows
    // module, which every successful check fetches, beside it: one round trip instead of two.
    // Neither answer is looked at before the check it belongs to.
    LoaderItem *m_package = nullptr; // sent, not yet taken by a check
    LoaderItem *m_shows = nullptr; // sent beside the first package request, not yet taken
    LoaderItem *m_fetchedShows = nullptr; // taken by the module download
    QStringList m_fetchOrder;
    int m_fetchParts = 0; // downloads the module download still waits for

    bool m_readsShipped = false;
    bool m_localFailed = false;
    bool m_serverChecked = false;
    bool m_awaitingPackage = false; // a check waits for the package's answer
    bool m_dataLoaded = false;
    bool m_pastDeadline = false;
    bool m_gaveWay = false;
    bool m_giveWayPending = false; // asked to before there was a local load to go on with
};
