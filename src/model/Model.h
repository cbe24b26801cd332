#pragma once

#include "events/Event.h"
#include "model/ContentUrl.h"
#include "model/LocalContent.h"
#include "model/RemoteContent.h"
#include "model/Settings.h"
#include "model/SyncReport.h"
#include "model/UpdateableContentVO.h"
#include "model/youtube/VideoRegistry.h"
#include "platform/ClaimableTask.h"
#include "platform/FirstRunCopy.h"
#include "platform/LogSink.h"
#include "platform/Storage.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AlbumCollection;
class ShowsFeedAhead;
class TrackCatalog;
class TrackCatalogCache;
// The page names that have a module of their own: each gets an accessor (`home()`, ...) and an
// entry in Model::pageModuleNames().
// clang-format off
#define VELMORA_PAGE_MODULES(X)                                                                  \
    X(app) X(client) X(update) X(more) X(home) X(photos) X(videos) X(shows) X(blog) X(twitter)   \
    X(news) X(store) X(biography) X(mailingList) X(discography) X(albums) X(tracks) X(sites)     \
    X(music) X(browser)
// clang-format on

class ContentSync;
class DBProxy;
class EventDispatcher;
class FeedLoader;
class LoaderItem;
class LoaderQueue;
class ModuleSync;
class PictureNetwork;
class QNetworkAccessManager;
class TimelineCollection;
struct PhotoServices;
struct PlaylistServices;
struct SyncContext;
class ServiceDirectory;
class YouTubeVideo;

// The content store: owns the decoded modules and the asset files they name, keeps them in step
// with the content server once per start, and announces its milestones on its bus.
class Model : public QObject, public LocalContent, public RemoteContent
{
    Q_OBJECT

public:
    static inline const EventType<Event> DATA_LOADED {QStringLiteral("dataLoaded")};
    static inline const EventType<Event> CONTENT_LOADED {QStringLiteral("contentLoaded")};
    static inline const EventType<Event> LOCAL_DATA_LOADED {QStringLiteral("localDataLoaded")};
    static inline const EventType<Event> REMOTE_CONTENT_LOADED {
        QStringLiteral("remoteContentLoaded")};
    static inline const QString ASSETS_DIR = ContentUrl::ASSETS_DIR;
    static inline const QString CONTENT_PREFIX = ContentUrl::PREFIX;
    static inline const QString NETWORK_ALERT_TITLE = QStringLiteral("Network");
    static inline const QString NETWORK_ALERT_TEXT = QStringLiteral(
        "An internet connection is not available. Some features may not be accessible and "
        "content may be stale.");

    // bus: where the store announces its milestones and hears log lines; may be null.
    Model(const Settings &settings, EventDispatcher *bus, QObject *parent = nullptr);
    ~Model() override;

    [[nodiscard]] const Settings &settings() const { return m_settings; }
    [[nodiscard]] EventDispatcher *bus() const { return m_bus; }
    [[nodiscard]] const Storage &storage() const { return m_storage; }
    // NODE_URL: the content server's base URL, ending in "/".
    [[nodiscard]] QString nodeUrl() const { return m_settings.contentServer; }

    // clang-format off
#define VELMORA_MODULE_ACCESSOR(name)                                                            \
    [[nodiscard]] QVariantMap name() const { return module(QStringLiteral(#name)); }
    // clang-format on
    VELMORA_PAGE_MODULES(VELMORA_MODULE_ACCESSOR)
#undef VELMORA_MODULE_ACCESSOR

    // The module of one of the twenty page names above, when held; empty otherwise.
    [[nodiscard]] QVariantMap moduleForPage(const QString &pageName) const;
    [[nodiscard]] bool holdsModule(const QString &pageName) const;
    // Every module held, "package" included, by page name.
    [[nodiscard]] QMap<QString, QVariantMap> modules() const;
    [[nodiscard]] QMap<QString, QVariantMap> oldModules() const;
    [[nodiscard]] static const QStringList &pageModuleNames();

    [[nodiscard]] DBProxy *db() const
    {
        return m_db.get();
    }
    // The photo albums of the photos module; made on the first call.
    [[nodiscard]] AlbumCollection *albumCollection();
    // Requests of the outside services, through the feed cache, and the pictures they name.
    [[nodiscard]] FeedLoader *feeds() const
    {
        return m_feeds.get();
    }
    // Made on first use.
    [[nodiscard]] TimelineCollection *timelines();
    // The services module entries name, logging the entries it refuses.
    [[nodiscard]] ServiceDirectory serviceDirectory();
    // The playable tracks of the music, albums and tracks modules as they are now; made again
    // only once one of them changed, so the pages that list them share one.
    [[nodiscard]] std::shared_ptr<const TrackCatalog> trackCatalog() const;
    // The shows feed, read ahead from the first local load on.
    [[nodiscard]] ShowsFeedAhead &showsFeedAhead();

    [[nodiscard]] QString localURL(const QString &contentUrl) const override;
    // The content server's URL of the file; empty while the app's identifier is not a decimal
    // number.
    [[nodiscard]] QString remoteURL(const QString &contentUrl) const override;

    void queueLocalContent(LoaderItem *item) override;
    void queueRemoteContent(LoaderItem *item) override;
    [[nodiscard]] LoaderQueue *localContentQueue() const;
    [[nodiscard]] LoaderQueue *remoteContentQueue() const;
    // Every picture named by a feed (avatars, thumbnails, photos) loads through this queue: its
    // network keeps them in one bounded disk cache in storage, so they show again offline.
    [[nodiscard]] LoaderQueue *pictureQueue() const
    {
        return m_pictures;
    }
    [[nodiscard]] PictureNetwork *pictureNetwork() const
    {
        return m_pictureNetwork;
    }
    // The network manager of the content synchronisation, with no cache: the player streams
    // through it too.
    [[nodiscard]] QNetworkAccessManager *network() const
    {
        return m_network;
    }

    [[nodiscard]] QVariantMap processJSONFile(const QByteArray &text) const;

    void loadData();
    void loadContent();
    // Starts making, on workers, what the list pages show: the track catalogue, the shows feed
    // and the opened feed cache. Once the first frame is shown, before those pages are built.
    void readAhead();
    // Calls fn (unless context is gone) once the files queued so far have been read: on
    // "contentLoaded" for what is queued before the content loads, after their own batch for
    // what a view built later queues.
    void whenContentLoaded(QObject *context, std::function<void()> fn);
    // What this start's synchronisation did so far.
    [[nodiscard]] SyncReport syncReport() const;

    void log(const QString &text);

    [[nodiscard]] std::shared_ptr<YouTubeVideo> getVideo(const QString &id) const;
    void addVideo(std::shared_ptr<YouTubeVideo> video);
    // What the video playlists use: the feed cache, the video registry, the services.
    [[nodiscard]] PlaylistServices playlistServices();

Q_SIGNALS:
    // The "Network" alert went out (shown, or logged where there is no screen).
    void alertRaised(const QString &title, const QString &text);

private:
    [[nodiscard]] QVariantMap module(const QString &pageName) const;
    [[nodiscard]] SyncContext syncContext();
    [[nodiscard]] PhotoServices photoServices();
    void dispatch(const EventType<Event> &type);
    void showNetworkAlert();
    void onDeadline();
    // The first run's copy is in storage (done here if no worker began it).
    void awaitStorage();
    // Begins the flush of the first run's copy, with what the start wrote into it, on a worker.
    void flushFirstRunCopy();

    Settings m_settings;
    EventDispatcher *m_bus = nullptr;
    Storage m_storage;
    LogSink m_sink;
    QNetworkAccessManager *m_network = nullptr;
    PictureNetwork *m_pictureNetwork = nullptr;
    LoaderQueue *m_pictures = nullptr;
    std::unique_ptr<DBProxy> m_db;
    AlbumCollection *m_albumCollection = nullptr;
    std::unique_ptr<ModuleSync> m_moduleSync;
    std::unique_ptr<ContentSync> m_contentSync;
    std::unique_ptr<FeedLoader> m_feeds;
    std::unique_ptr<TimelineCollection> m_timelines;
    std::unique_ptr<TrackCatalogCache> m_trackCatalogs;
    std::unique_ptr<ShowsFeedAhead> m_showsFeedAhead;

    VideoRegistry m_videos;
    mutable QHash<QString, QString> m_localUrls; // localURL() by content URL
    // One limit for the whole start, however many requests stall.
    QTimer m_deadline;
    // The launch screen's longest wait for the server.
    QTimer m_launchWait;
    bool m_alertShown = false;
    bool m_firstRun = false;
    // The first run's copy of the shipped modules; its error, or a null text.
    std::optional<ClaimableTask<QString>> m_storageCopy;
    // Files written into it need no flush of their own until its flush begins.
    std::optional<FirstRunCopy> m_unflushedCopy;
    std::optional<ClaimableTask<bool>> m_copyFlush;
};
