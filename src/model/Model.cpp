#include "model/Model.h"

#include "events/EventDispatcher.h"
#include "events/LogEvent.h"
#include "model/ContentSync.h"
#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/ModuleDecoder.h"
#include "model/ModuleSync.h"
#include "model/TextTable.h"
#include "model/music/TrackCatalogCache.h"
#include "model/photos/AlbumCollection.h"
#include "model/services/ServiceDirectory.h"
#include "model/services/ServiceUrl.h"
#include "model/shows/ShowsFeedAhead.h"
#include "model/twitter/TimelineCollection.h"
#include "model/youtube/PlaylistServices.h"
#include "model/youtube/YouTubeVideo.h"
#include "platform/Alert.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureDecode.h"
#include "platform/PictureNetwork.h"

#include <QFileInfo>
#include <QNetworkAccessManager>

#include <algorithm>

Model::Model(const Settings &settings, EventDispatcher *bus, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_bus(bus),
      m_storage(settings.installDir, settings.storageDir),
      m_sink(settings.logFile)
{
    m_sink.addSecret(m_settings.flickrApiKey);
    m_sink.addSecret(m_settings.youtubeDataApiKey);
    m_sink.addSecret(m_settings.pixelfedAccessToken);

    log(QString());
    log(QStringLiteral("----------------------------"));
    log(QStringLiteral("Starting App"));

    const QString assets = m_storage.storageDir() + u'/' + ASSETS_DIR;
    FirstRunCopy copy(m_storage.installDir() + u'/' + ASSETS_DIR, assets);
    m_firstRun = copy.needed();
    if (m_firstRun) {
        log(QStringLiteral("--- First Run - copying to ") + assets);
        // On a worker: the first local load reads the shipped modules meanwhile, and whatever
        // reads or writes storage waits for it (awaitStorage).
        m_storageCopy.emplace([copy]() mutable {
            QString error;
            return copy.copy(&error) ? QString() : error;
        });
        m_storageCopy->start();
        m_unflushedCopy = copy;
    } else if (const int swept = Storage::sweepStaging(assets)) {
        // A copy just made holds no staging files.
        log(QStringLiteral("Removed %1 staging files left by an earlier run").arg(swept));
    }

    m_network = new QNetworkAccessManager(this);
    m_moduleSync = std::make_unique<ModuleSync>(syncContext(), m_network);
    m_trackCatalogs = std::make_unique<TrackCatalogCache>();
    m_showsFeedAhead = std::make_unique<ShowsFeedAhead>();
    connect(m_moduleSync.get(), &ModuleSync::localDataLoaded, this, [this] {
        // The player needs the catalogue once the modules are final: made meanwhile from the
        // local ones, which the final load keeps when the server had nothing newer.
        m_trackCatalogs->prepare(music(), albums(), tracks());
        // The asset check too, while the server is asked: the final load mostly keeps these.
        // A first run's copy into storage is not waited for here.
        if (!m_storageCopy)
            m_contentSync->prepare();
        dispatch(LOCAL_DATA_LOADED);
    });
    connect(m_moduleSync.get(), &ModuleSync::dataLoaded, this, [this] {
        m_launchWait.stop();
        // The modules are final: the asset check runs on a worker while the pages are built,
        // unless the one begun on the last local load checks these already.
        m_contentSync->prepare();
        dispatch(DATA_LOADED);
    });
    connect(m_moduleSync.get(), &ModuleSync::serverUnavailable, this, &Model::showNetworkAlert);
    m_contentSync = std::make_unique<ContentSync>(syncContext(), *m_moduleSync, m_network);
    connect(m_contentSync.get(), &ContentSync::remoteContentLoaded, this,
            [this] { dispatch(REMOTE_CONTENT_LOADED); });
    connect(m_contentSync.get(), &ContentSync::contentLoaded, this, [this] {
        m_deadline.stop();
        // The start has written what it fetched: one flush of the copy takes it all in.
        flushFirstRunCopy();
        dispatch(CONTENT_LOADED);
    });
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &Model::onDeadline);
    m_launchWait.setSingleShot(true);
    connect(&m_launchWait, &QTimer::timeout, m_moduleSync.get(), &ModuleSync::giveWay);

    m_pictureNetwork
        = new PictureNetwork(m_storage.storageDir(), PictureNetwork::DEFAULT_MAX_BYTES, this);
    for (const QString &notice : m_pictureNetwork->notices())
        log(notice);
    m_pictures = new LoaderQueue(QStringLiteral("pictureQueue"),
                                 LoaderQueue::CONNECTIONS_PER_MANAGER, m_pictureNetwork, this);
    m_pictures->setPictureLimits(m_settings.pictureByteLimit, m_settings.picturePixelLimit);

    m_db = std::make_unique<DBProxy>(m_storage.storageDir(), DBProxy::Clock(),
                                     [this](const QString &text) { log(text); });
    m_feeds = std::make_unique<FeedLoader>(m_db.get(), m_pictures, m_settings.downloadTimeoutMs);
    m_feeds->setMaxAnswerBytes(m_settings.feedAnswerLimit);
    m_feeds->setLogger([this](const QString &text) { log(text); });
    if (m_bus)
        m_bus->listen<LogEvent>(LogEvent::LOG, this, [this](LogEvent &e) { log(e.text); });
}

Model::~Model()
{
    // Nobody after the store finds half a copy in storage, nor one still on its way to the disk.
    flushFirstRunCopy();
    if (m_copyFlush)
        m_copyFlush->wait();
}

void Model::awaitStorage()
{
    if (!m_storageCopy)
        return;
    const QString error = m_storageCopy->take();
    m_storageCopy.reset();
    if (error.isNull())
        return;
    log(QStringLiteral("First run copy failed: ") + error);
    m_unflushedCopy.reset();
}

void Model::flushFirstRunCopy()
{
    awaitStorage();
    if (!m_unflushedCopy)
        return;
    m_copyFlush.emplace([copy = *m_unflushedCopy] { return copy.flush(); });
    m_copyFlush->start();
    m_unflushedCopy.reset();
}

SyncContext Model::syncContext()
{
    SyncContext context;
    context.storage = &m_storage;
    context.localURL = [this](const QString &contentUrl) { return localURL(contentUrl); };
    context.remoteURL = [this](const QString &contentUrl) { return remoteURL(contentUrl); };
    context.log = [this](const QString &text) { log(text); };
    context.bus = m_bus;
    context.packageTimeoutMs = m_settings.packageTimeoutMs;
    context.downloadTimeoutMs = m_settings.downloadTimeoutMs;
    context.launchWaitMs = m_settings.launchWaitMs;
    context.readsShipped = m_firstRun;
    context.awaitStorage = [this] { awaitStorage(); };
    return context;
}

AlbumCollection *Model::albumCollection()
{
    if (!m_albumCollection)
        m_albumCollection = new AlbumCollection(
            photos().value(QStringLiteral("photoAlbums")).toList(), photoServices(), this);
    return m_albumCollection;
}

PhotoServices Model::photoServices()
{
    PhotoServices services;
    services.db = m_db.get();
    services.flickrBaseUrl = Settings::serviceBaseUrl(m_settings.flickrHost);
    services.flickrApiKey = m_settings.flickrApiKey;
    services.picasaBaseUrl = Settings::serviceBaseUrl(m_settings.picasaHost);
    services.pixelfedBaseUrl = ServiceUrl::base(m_settings.pixelfedHost, QStringLiteral("https"));
    services.pixelfedAccessToken = m_settings.pixelfedAccessToken;
    services.log = [this](const QString &line) { log(line); };
    services.feeds = m_feeds.get();
    services.pictures = m_pictureNetwork;
    services.maxPixels = m_settings.picturePixelLimit;
    services.maxPictureBytes = m_settings.pictureByteLimit;
    // A photo shows at most as large as the screen; an album's thumbnail, four to a row, at
    // most a quarter of its width.
    const QSizeF screen(m_settings.screen);
    services.photoBox = PictureDecode::devicePixels(screen);
    services.thumbnailBox
        = PictureDecode::devicePixels(QSizeF(screen.width() / 4, screen.width() / 4));
    return services;
}

const QStringList &Model::pageModuleNames()
{
#define VELMORA_MODULE_NAME(name) QStringLiteral(#name),
    // The macro turns each page name into a string literal with a comma, as in "app", "client",
    // and so on, so a name added to the list in the header appears here by itself.
    static const QStringList names = {VELMORA_PAGE_MODULES(VELMORA_MODULE_NAME)};
#undef VELMORA_MODULE_NAME
    return names;
}

QVariantMap Model::module(const QString &pageName) const
{
    return m_moduleSync->modules().value(pageName);
}

std::shared_ptr<const TrackCatalog> Model::trackCatalog() const
{
    return m_trackCatalogs->get(music(), albums(), tracks());
}

ShowsFeedAhead &Model::showsFeedAhead()
{
    return *m_showsFeedAhead;
}

QMap<QString, QVariantMap> Model::modules() const
{
    return m_moduleSync->modules();
}

QMap<QString, QVariantMap> Model::oldModules() const
{
    return m_moduleSync->oldModules();
}

LoaderQueue *Model::localContentQueue() const
{
    return m_contentSync->localQueue();
}

LoaderQueue *Model::remoteContentQueue() const
{
    return m_contentSync->remoteQueue();
}

QVariantMap Model::moduleForPage(const QString &pageName) const
{
    // Names outside the list give an empty map even when the sync holds them, as with "package".
    return pageModuleNames().contains(pageName) ? module(pageName) : QVariantMap();
}

bool Model::holdsModule(const QString &pageName) const
{
    // Tells a module that is held but empty from one that is missing; moduleForPage() returns an
    // empty map for both.
    return pageModuleNames().contains(pageName) && m_moduleSync->modules().contains(pageName);
}

QString Model::localURL(const QString &contentUrl) const
{
    if (contentUrl.isEmpty())
        return {};
    // Pages, the content check and the loads ask for the same names over and over; resolving
    // one walks the path on disk. Only this process writes storage, and never a link.
    if (const auto known = m_localUrls.constFind(contentUrl); known != m_localUrls.constEnd())
        return *known;
    const QString file = ContentUrl::localFile(m_storage.storageDir(), contentUrl);
    m_localUrls.insert(contentUrl, file);
    return file;
}

QString Model::remoteURL(const QString &contentUrl) const
{
    if (contentUrl.isEmpty())
        return {};
    const QString rest = ContentUrl::path(contentUrl);
    const auto app = m_moduleSync->modules().constFind(QStringLiteral("app"));
    if (app == m_moduleSync->modules().constEnd())
        return rest;
    const QVariant identifier = app->value(QStringLiteral("identifier"));
    // A whole number, also when it was read as a real.
    const bool whole = identifier.typeId() == QMetaType::Double
        && identifier.toDouble() == double(identifier.toLongLong());
    const QString id = whole ? QString::number(identifier.toLongLong()) : identifier.toString();
    // A decimal number only: anything else could name another path on the server.
    const bool decimal = !id.isEmpty()
        && std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!decimal)
        return {};
    return nodeUrl() + id + u'/' + rest;
}

void Model::queueLocalContent(LoaderItem *item)
{
    m_contentSync->queueLocal(item);
}

void Model::queueRemoteContent(LoaderItem *item)
{
    m_contentSync->queueRemoteContent(item);
}

QVariantMap Model::processJSONFile(const QByteArray &text) const
{
    return ModuleDecoder::decode(text);
}

void Model::log(const QString &text)
{
    m_sink.write(text);
}

ServiceDirectory Model::serviceDirectory()
{
    return ServiceDirectory(m_settings, [this](const QString &line) { log(line); });
}

TimelineCollection *Model::timelines()
{
    if (!m_timelines)
        m_timelines = std::make_unique<TimelineCollection>([this] { return twitter(); },
                                                           m_feeds.get(), m_settings);
    return m_timelines.get();
}

std::shared_ptr<YouTubeVideo> Model::getVideo(const QString &id) const
{
    return m_videos.get(id);
}

void Model::addVideo(std::shared_ptr<YouTubeVideo> video)
{
    m_videos.add(std::move(video));
}

PlaylistServices Model::playlistServices()
{
    return {m_feeds.get(), &m_videos, serviceDirectory()};
}

void Model::dispatch(const EventType<Event> &type)
{
    if (!m_bus)
        return;
    Event event(type);
    m_bus->dispatchEvent(event);
}

void Model::loadData()
{
    const int limit = m_settings.packageTimeoutMs + m_settings.downloadTimeoutMs;
    if (m_settings.packageTimeoutMs > 0 && m_settings.downloadTimeoutMs > 0)
        m_deadline.start(limit);
    if (m_settings.launchWaitMs > 0)
        m_launchWait.start(m_settings.launchWaitMs);
    m_moduleSync->start();
}

SyncReport Model::syncReport() const
{
    SyncReport report = m_moduleSync->report();
    report.firstRun = m_firstRun;
    report.assets = m_contentSync->report().assets;
    return report;
}

void Model::onDeadline()
{
    log(QStringLiteral("Start-up deadline of %1 ms passed; going on with what has arrived")
            .arg(m_deadline.interval()));
    // The deadline can pass in either stage, so both syncs are told to stop waiting.
    m_moduleSync->stopWaiting();
    m_contentSync->stopWaiting();
}

void Model::readAhead()
{
    // The feed cache serves pages the first frame does not show: opened only now, its driver's
    // load would hold up the threads the start makes before.
    m_db->prepareAhead();
    m_trackCatalogs->prepare(music(), albums(), tracks());
    m_showsFeedAhead->start(shows(), *this);
}

void Model::loadContent()
{
    m_contentSync->start();
}

void Model::whenContentLoaded(QObject *context, std::function<void()> fn)
{
    if (!m_contentSync->hasStarted() && m_bus) {
        m_bus->listenOnce(CONTENT_LOADED, context, [fn = std::move(fn)](Event &) { fn(); });
        return;
    }
    m_contentSync->whenLoaded(context, std::move(fn));
}

void Model::showNetworkAlert()
{
    if (m_alertShown)
        return;
    m_alertShown = true;
    const TextTable texts(app());
    const QString title = texts.text(NETWORK_ALERT_TITLE);
    const QString text = texts.text(NETWORK_ALERT_TEXT);
    Alert::show(title, text);
    Q_EMIT alertRaised(title, text);
}
