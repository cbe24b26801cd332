#pragma once

#include "app/Settings.h"
#include "model/UpdateableContentVO.h"
#include "platform/LogSink.h"
#include "platform/Storage.h"

#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class AlbumCollection;
class Controller;
class DBProxy;
class LoaderItem;
class LoaderQueue;
class PictureNetwork;
class QNetworkAccessManager;
class StorageBatch;
class YouTubeVideo;

// The content store: owns the decoded modules and the asset files they name, keeps them in step
// with the content server once per start, and announces its milestones on the controller.
class Model : public QObject
{
    Q_OBJECT

public:
    static inline const QString DATA_LOADED = QStringLiteral("dataLoaded");
    static inline const QString CONTENT_LOADED = QStringLiteral("contentLoaded");
    static inline const QString LOCAL_DATA_LOADED = QStringLiteral("localDataLoaded");
    static inline const QString REMOTE_CONTENT_LOADED = QStringLiteral("remoteContentLoaded");
    static inline const QString ASSETS_DIR = QStringLiteral("assets/");
    static inline const QString CONTENT_PREFIX = QStringLiteral("qxconfig:///");
    static inline const QString NETWORK_ALERT_TITLE = QStringLiteral("Network");
    static inline const QString NETWORK_ALERT_TEXT = QStringLiteral(
        "An internet connection is not available. Some features may not be accessible and "
        "content may be stale.");
    // Module files read at once.
    static constexpr int LOCAL_READS = 12;
    // Asset downloads at once, spread over two network managers (Qt opens at most six
    // connections to one server per manager).
    static constexpr int REMOTE_DOWNLOADS = 12;

    Model(const Settings &settings, Controller *controller, QObject *parent = nullptr);
    ~Model() override;

    // The last store constructed, nullptr before.
    static Model *instance();

    [[nodiscard]] const Settings &settings() const { return m_settings; }
    [[nodiscard]] Controller *controller() const { return m_controller; }
    [[nodiscard]] const Storage &storage() const { return m_storage; }
    // NODE_URL: the content server's base URL, ending in "/".
    [[nodiscard]] QString nodeUrl() const { return m_settings.contentServer; }

    [[nodiscard]] QVariantMap app() const { return module(QStringLiteral("app")); }
    [[nodiscard]] QVariantMap client() const { return module(QStringLiteral("client")); }
    [[nodiscard]] QVariantMap update() const { return module(QStringLiteral("update")); }
    [[nodiscard]] QVariantMap more() const { return module(QStringLiteral("more")); }
    [[nodiscard]] QVariantMap home() const { return module(QStringLiteral("home")); }
    [[nodiscard]] QVariantMap photos() const { return module(QStringLiteral("photos")); }
    [[nodiscard]] QVariantMap videos() const { return module(QStringLiteral("videos")); }
    [[nodiscard]] QVariantMap shows() const { return module(QStringLiteral("shows")); }
    [[nodiscard]] QVariantMap blog() const { return module(QStringLiteral("blog")); }
    [[nodiscard]] QVariantMap twitter() const { return module(QStringLiteral("twitter")); }
    [[nodiscard]] QVariantMap news() const { return module(QStringLiteral("news")); }
    [[nodiscard]] QVariantMap store() const { return module(QStringLiteral("store")); }
    [[nodiscard]] QVariantMap biography() const { return module(QStringLiteral("biography")); }
    [[nodiscard]] QVariantMap mailingList() const { return module(QStringLiteral("mailingList")); }
    [[nodiscard]] QVariantMap discography() const { return module(QStringLiteral("discography")); }
    [[nodiscard]] QVariantMap albums() const { return module(QStringLiteral("albums")); }
    [[nodiscard]] QVariantMap tracks() const { return module(QStringLiteral("tracks")); }
    [[nodiscard]] QVariantMap sites() const { return module(QStringLiteral("sites")); }
    [[nodiscard]] QVariantMap music() const { return module(QStringLiteral("music")); }
    [[nodiscard]] QVariantMap browser() const { return module(QStringLiteral("browser")); }

    // The module of one of the twenty page names above, when held; empty otherwise.
    [[nodiscard]] QVariantMap moduleForPage(const QString &pageName) const;
    [[nodiscard]] bool holdsModule(const QString &pageName) const;
    // Every module held, "package" included, by page name.
    [[nodiscard]] QMap<QString, QVariantMap> modules() const { return m_modules; }
    [[nodiscard]] QMap<QString, QVariantMap> oldModules() const { return m_oldModules; }
    [[nodiscard]] static const QStringList &pageModuleNames();

    [[nodiscard]] DBProxy *db() const { return m_db.get(); }
    // Feed pictures load through it, and its disk cache keeps them.
    [[nodiscard]] PictureNetwork *pictureNetwork() const { return m_pictures; }
    // The photo albums of the photos module; made on the first call.
    [[nodiscard]] AlbumCollection *albumCollection();

    // The file in the storage module directory; empty when there is none to name.
    [[nodiscard]] QString localURL(const QString &contentUrl) const;
    // The content server's URL of the file.
    [[nodiscard]] QString remoteURL(const QString &contentUrl) const;

    void queueLocalContent(LoaderItem *item);
    void queueRemoteContent(LoaderItem *item);
    [[nodiscard]] LoaderQueue *localContentQueue() const { return m_localContent; }
    [[nodiscard]] LoaderQueue *remoteContentQueue() const { return m_remoteContent; }

    [[nodiscard]] QVariantMap processJSONFile(const QByteArray &text) const;

    void loadData();
    void loadContent();

    void log(const QString &text);

    [[nodiscard]] std::shared_ptr<YouTubeVideo> getVideo(const QString &id) const;
    void addVideo(std::shared_ptr<YouTubeVideo> video);

Q_SIGNALS:
    // The "Network" alert went out (shown, or logged where there is no screen).
    void alertRaised(const QString &title, const QString &text);

private:
    [[nodiscard]] QVariantMap module(const QString &pageName) const
    {
        return m_modules.value(pageName);
    }
    void dispatch(const QString &type);
    [[nodiscard]] QString moduleFile(const QString &moduleName) const;
    [[nodiscard]] bool decodeModule(const QString &moduleName, const QByteArray &text, bool plain,
                                    QVariantMap *result);

    void loadLocalMetadata();
    void onLocalMetadataRead();
    void loadLocalData();
    void onLocalModuleFailed(LoaderItem *item);
    void processLocalData();
    void updateData();
    void onRemoteMetadata(LoaderItem *item);
    void saveNewData(const QStringList &moduleNames);
    void onRemoteDataLoaded();
    void showNetworkAlert();

    void checkMD5s();
    void updateContent();
    void saveNewContent();

    void startLocalContent();
    void onLocalContentLoaded();
    void logRefused(const QString &name);
    void replaceQueue(LoaderQueue *&slot, const QString &name, int maxConnections);

    Settings m_settings;
    Controller *m_controller = nullptr;
    Storage m_storage;
    LogSink m_sink;
    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<DBProxy> m_db;
    PictureNetwork *m_pictures = nullptr;
    AlbumCollection *m_albumCollection = nullptr;

    QMap<QString, QVariantMap> m_modules;
    QMap<QString, QVariantMap> m_oldModules;
    QHash<QString, std::shared_ptr<YouTubeVideo>> m_videos;

    LoaderQueue *m_readQueue = nullptr;
    LoaderQueue *m_serverQueue = nullptr;
    LoaderQueue *m_localContent = nullptr;
    LoaderQueue *m_remoteContent = nullptr;
    LoaderQueue *m_moduleQueue = nullptr;
    std::unique_ptr<StorageBatch> m_contentBatch;
    QJsonDocument m_fetchedPackage;

    quint64 m_logListener = 0;
    bool m_localFailed = false;
    bool m_serverChecked = false;
    bool m_dataLoaded = false;
    bool m_contentStarted = false;
    bool m_contentLoaded = false;
    bool m_alertShown = false;
};
