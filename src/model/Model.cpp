#include "model/Model.h"

#include "controller/Controller.h"
#include "events/LogEvent.h"
#include "model/ContentCheck.h"
#include "model/DBProxy.h"
#include "model/ModuleDecoder.h"
#include "model/ModuleLists.h"
#include "model/photos/AlbumCollection.h"
#include "model/youtube/YouTubeVideo.h"
#include "pages/abstract/PageTypes.h"
#include "platform/Alert.h"
#include "platform/Json.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureNetwork.h"
#include "platform/StorageBatch.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {

Model *s_instance = nullptr;

const QString kPackage = QStringLiteral("QXPackage");
const QString kApp = QStringLiteral("QXApp");
const QString kShows = QStringLiteral("QXShows");
const QString kTimeStamps = QStringLiteral("moduleTimeStamps");

QString replaceFirst(QString text, const QString &what, const QString &with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

Model::Model(const Settings &settings, Controller *controller, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_controller(controller),
      m_storage(settings.installDir, settings.storageDir),
      m_sink(settings.logFile)
{
    s_instance = this;
    m_sink.addSecret(m_settings.flickrApiKey);

    log(QString());
    log(QStringLiteral("----------------------------"));
    log(QStringLiteral("Starting App"));

    m_network = new QNetworkAccessManager(this);
    m_pictures
        = new PictureNetwork(m_storage.storageDir(), PictureNetwork::DEFAULT_MAX_BYTES, this);
    m_localContent
        = new LoaderQueue(QStringLiteral("localContentQueue"), LOCAL_READS, m_network, this);
    connect(m_localContent, &LoaderQueue::completed, this, &Model::onLocalContentLoaded);
    m_remoteContent
        = new LoaderQueue(QStringLiteral("remoteContentQueue"), REMOTE_DOWNLOADS, nullptr, this);
    connect(m_remoteContent, &LoaderQueue::completed, this, &Model::saveNewContent);

    const QString assets = m_storage.storageDir() + u'/' + ASSETS_DIR;
    if (!QFileInfo::exists(assets)) {
        log(QStringLiteral("--- First Run - copying to ") + assets);
        QString error;
        if (!Storage::copyDirectory(m_storage.installDir() + u'/' + ASSETS_DIR, assets, &error))
            log(QStringLiteral("First run copy failed: ") + error);
    }

    m_db = std::make_unique<DBProxy>(m_storage.storageDir(), DBProxy::Clock(),
                                     [this](const QString &text) { log(text); });
    if (m_controller) {
        m_logListener = m_controller->addEventListener(
            LogEvent::LOG, [this](Event &event) { log(static_cast<LogEvent &>(event).text); });
    }
}

Model::~Model()
{
    if (m_controller && m_logListener)
        m_controller->removeEventListener(m_logListener);
    if (s_instance == this)
        s_instance = nullptr;
}

Model *Model::instance()
{
    return s_instance;
}

AlbumCollection *Model::albumCollection()
{
    if (!m_albumCollection)
        m_albumCollection = AlbumCollection::forStore(this);
    return m_albumCollection;
}

const QStringList &Model::pageModuleNames()
{
    static const QStringList names = {
        QStringLiteral("app"),       QStringLiteral("client"),      QStringLiteral("update"),
        QStringLiteral("more"),      QStringLiteral("home"),        QStringLiteral("photos"),
        QStringLiteral("videos"),    QStringLiteral("shows"),       QStringLiteral("blog"),
        QStringLiteral("twitter"),   QStringLiteral("news"),        QStringLiteral("store"),
        QStringLiteral("biography"), QStringLiteral("mailingList"), QStringLiteral("discography"),
        QStringLiteral("albums"),    QStringLiteral("tracks"),      QStringLiteral("sites"),
        QStringLiteral("music"),     QStringLiteral("browser"),
    };
    return names;
}

QVariantMap Model::moduleForPage(const QString &pageName) const
{
    return pageModuleNames().contains(pageName) ? m_modules.value(pageName) : QVariantMap();
}

bool Model::holdsModule(const QString &pageName) const
{
    return pageModuleNames().contains(pageName) && m_modules.contains(pageName);
}

QString Model::localURL(const QString &contentUrl) const
{
    if (contentUrl.isEmpty())
        return {};
    QString rest = replaceFirst(contentUrl, CONTENT_PREFIX + u'/', CONTENT_PREFIX);
    rest = replaceFirst(rest, CONTENT_PREFIX, QString());
    return Storage::confine(m_storage.storageDir() + u'/' + ASSETS_DIR, rest);
}

QString Model::remoteURL(const QString &contentUrl) const
{
    if (contentUrl.isEmpty())
        return {};
    const QString rest = replaceFirst(contentUrl, CONTENT_PREFIX, QString());
    const auto app = m_modules.constFind(QStringLiteral("app"));
    if (app == m_modules.constEnd())
        return rest;
    const QVariant identifier = app->value(QStringLiteral("identifier"));
    // A whole number, also when it was read as a real.
    const bool whole = identifier.typeId() == QMetaType::Double
        && identifier.toDouble() == double(identifier.toLongLong());
    const QString id = whole ? QString::number(identifier.toLongLong()) : identifier.toString();
    return nodeUrl() + id + u'/' + rest;
}

void Model::queueLocalContent(LoaderItem *item)
{
    m_localContent->append(item);
    // Queued after the content has loaded: load it on its own.
    if (m_contentLoaded)
        m_localContent->start();
}

void Model::queueRemoteContent(LoaderItem *item)
{
    if (!item)
        return;
    const QString name = item->name();
    if (m_remoteContent->getLoader(name)) {
        log(name + QStringLiteral(" has already been added to content queue."));
        delete item;
        return;
    }
    if (localURL(name).isEmpty()) {
        logRefused(name);
        delete item;
        return;
    }
    log(QStringLiteral("Adding ") + name + QStringLiteral(" to remote content queue."));
    item->setTimeout(m_settings.downloadTimeoutMs);
    m_remoteContent->append(item);
}

QVariantMap Model::processJSONFile(const QByteArray &text) const
{
    return ModuleDecoder::decode(text);
}

void Model::log(const QString &text)
{
    m_sink.write(text);
}

std::shared_ptr<YouTubeVideo> Model::getVideo(const QString &id) const
{
    return m_videos.value(id);
}

void Model::addVideo(std::shared_ptr<YouTubeVideo> video)
{
    if (video)
        m_videos.insert(video->id(), std::move(video));
}

void Model::dispatch(const QString &type)
{
    if (!m_controller)
        return;
    Event event(type);
    m_controller->dispatchEvent(event);
}

void Model::logRefused(const QString &name)
{
    log(QStringLiteral("Refused a name outside application storage: ") + name);
}

QString Model::moduleFile(const QString &moduleName) const
{
    return localURL(CONTENT_PREFIX + moduleName + QStringLiteral(".json"));
}

bool Model::decodeModule(const QString &moduleName, const QByteArray &text, bool plain,
                         QVariantMap *result)
{
    bool ok = false;
    *result = plain ? ModuleDecoder::decodePlain(text, &ok) : ModuleDecoder::decode(text, &ok);
    if (ok)
        return true;
    log(QStringLiteral("Error parsing: ") + PageTypes::convertFromObjC(moduleName));
    // The broken working copy would fail at every start; the shipped copy keeps the app usable.
    bool read = false;
    const QByteArray shipped = Storage::readFile(
        m_storage.resolveInstall(ASSETS_DIR + moduleName + QStringLiteral(".json")), &read);
    if (!read)
        return false;
    *result
        = plain ? ModuleDecoder::decodePlain(shipped, &ok) : ModuleDecoder::decode(shipped, &ok);
    return ok;
}

void Model::replaceQueue(LoaderQueue *&slot, const QString &name, int maxConnections)
{
    if (slot) {
        slot->cancel();
        slot->deleteLater();
    }
    slot = new LoaderQueue(name, maxConnections, m_network, this);
}

void Model::loadData()
{
    loadLocalMetadata();
}

void Model::loadLocalMetadata()
{
    log(QStringLiteral("-- loading local metadata --"));
    replaceQueue(m_readQueue, QStringLiteral("localMetadataQueue"), 2);
    for (const QString &name : {kPackage, kApp}) {
        m_readQueue->append(
            new LoaderItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(moduleFile(name)), name));
    }
    connect(m_readQueue, &LoaderQueue::completed, this, &Model::onLocalMetadataRead);
    m_readQueue->start();
}

void Model::onLocalMetadataRead()
{
    for (const QString &name : {kPackage, kApp}) {
        const LoaderItem *item = m_readQueue->getLoader(name);
        // An unreadable package would leave nothing to check against the server.
        const QByteArray text = item->isLoaded() ? item->content()
                                                 : Storage::readFile(m_storage.resolveInstall(
                                                     ASSETS_DIR + name + QStringLiteral(".json")));
        log(QStringLiteral("decoding json for local data..."));
        QVariantMap decoded;
        if (decodeModule(name, text, true, &decoded))
            m_modules.insert(PageTypes::convertFromObjC(name), decoded);
        log(QStringLiteral("done!"));
    }
    loadLocalData();
}

void Model::loadLocalData()
{
    QStringList names {kPackage};
    const QVariantMap stamps
        = m_modules.value(QStringLiteral("package")).value(kTimeStamps).toMap();
    for (auto it = stamps.constBegin(); it != stamps.constEnd(); ++it) {
        if (!names.contains(it.key()))
            names.append(it.key());
    }
    replaceQueue(m_readQueue, QStringLiteral("localDataQueue"), LOCAL_READS);
    for (const QString &name : std::as_const(names)) {
        const QString path = moduleFile(name);
        if (path.isEmpty()) {
            logRefused(name);
            continue;
        }
        m_readQueue->append(
            new LoaderItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(path), name));
    }
    connect(m_readQueue, &LoaderQueue::itemFailed, this, &Model::onLocalModuleFailed);
    connect(m_readQueue, &LoaderQueue::completed, this, &Model::processLocalData);
    m_readQueue->start();
}

void Model::onLocalModuleFailed(LoaderItem *item)
{
    if (m_localFailed)
        return;
    m_localFailed = true;
    log(QStringLiteral("Local data does not exist: ") + item->url().toLocalFile());
    m_readQueue->cancel();
    updateData();
}

void Model::processLocalData()
{
    const QList<LoaderItem *> items = m_readQueue->items();
    for (const LoaderItem *item : items) {
        if (!item->isLoaded())
            continue;
        log(QStringLiteral("processing local JSON FILE..."));
        QVariantMap decoded;
        if (decodeModule(item->name(), item->content(), false, &decoded)) {
            m_modules.insert(PageTypes::convertFromObjC(item->name()), decoded);
            log(QStringLiteral("done!"));
        }
    }
    ModuleLists::filter(m_modules);
    dispatch(LOCAL_DATA_LOADED);
    if (!m_serverChecked) {
        updateData();
        return;
    }
    if (!m_dataLoaded) {
        m_dataLoaded = true;
        dispatch(DATA_LOADED);
    }
}

void Model::updateData()
{
    m_serverChecked = true;
    const QString url = remoteURL(CONTENT_PREFIX + kPackage + QStringLiteral(".json"));
    log(QStringLiteral("loading remote medata data at URL: GET ") + url);
    replaceQueue(m_serverQueue, QStringLiteral("remoteMetadataQueue"), 1);
    auto *item = new LoaderItem(LoaderItem::Kind::Bytes, QUrl(url), kPackage);
    item->setTimeout(m_settings.packageTimeoutMs);
    m_serverQueue->append(item);
    connect(m_serverQueue, &LoaderQueue::completed, this, [this, item] { onRemoteMetadata(item); });
    m_serverQueue->start();
}

void Model::showNetworkAlert()
{
    if (m_alertShown)
        return;
    m_alertShown = true;
    Alert::show(NETWORK_ALERT_TITLE, NETWORK_ALERT_TEXT);
    Q_EMIT alertRaised(NETWORK_ALERT_TITLE, NETWORK_ALERT_TEXT);
}

void Model::onRemoteMetadata(LoaderItem *item)
{
    if (!item->isLoaded())
        log(QStringLiteral("no net connection"));
    if (!item->isLoaded() || item->content().trimmed().isEmpty()) {
        showNetworkAlert();
        loadLocalData();
        return;
    }
    QString error;
    m_fetchedPackage = Json::parse(item->content(), &error);
    if (!error.isEmpty() || !m_fetchedPackage.isObject()) {
        log(QStringLiteral("Error parsing: package"));
        m_fetchedPackage = {};
        loadLocalData();
        return;
    }
    const QVariantMap fetched = m_fetchedPackage.object().toVariantMap().value(kTimeStamps).toMap();
    const QVariantMap local = m_modules.value(QStringLiteral("package")).value(kTimeStamps).toMap();
    QStringList toFetch;
    for (auto it = local.constBegin(); it != local.constEnd(); ++it) {
        const QString &name = it.key();
        const QString path = moduleFile(name);
        if (path.isEmpty()) {
            logRefused(name);
            continue;
        }
        const bool newer = fetched.value(name).toDouble() > it.value().toDouble();
        if (newer || !QFileInfo::exists(path) || name == kShows) {
            log(path);
            log(name + QStringLiteral(" has been updated or is missing"));
            toFetch.append(name);
        }
    }
    if (toFetch.isEmpty()) {
        loadLocalData();
        return;
    }
    saveNewData(toFetch);
}

void Model::saveNewData(const QStringList &moduleNames)
{
    QList<LoaderItem *> requests;
    for (const QString &name : moduleNames) {
        // The fetched package is written in any case.
        if (name == kPackage)
            continue;
        auto *item = new LoaderItem(LoaderItem::Kind::Bytes,
                                    QUrl(remoteURL(name + QStringLiteral(".json"))), name);
        item->setTimeout(m_settings.downloadTimeoutMs);
        requests.append(item);
    }
    m_oldModules = m_modules;
    m_modules.clear();
    log(QStringLiteral("-- Loading remote data from queue --"));
    replaceQueue(m_moduleQueue, QStringLiteral("remoteDataQueue"), REMOTE_DOWNLOADS);
    for (LoaderItem *item : std::as_const(requests))
        m_moduleQueue->append(item);
    connect(m_moduleQueue, &LoaderQueue::completed, this, &Model::onRemoteDataLoaded);
    m_moduleQueue->start();
}

void Model::onRemoteDataLoaded()
{
    QList<Storage::Write> writes;
    const QList<LoaderItem *> items = m_moduleQueue->items();
    for (const LoaderItem *item : items) {
        if (!item->isLoaded())
            continue;
        QString error;
        const QJsonDocument document = Json::parse(item->content(), &error);
        if (!error.isEmpty() || !document.isObject()) {
            log(QStringLiteral("Error parsing: ") + PageTypes::convertFromObjC(item->name()));
            continue;
        }
        writes.append({moduleFile(item->name()), Json::toAscii(document)});
    }
    // The package goes last: if the process stops midway, the next check still sees the
    // modules not yet replaced as out of date.
    writes.append({moduleFile(kPackage), Json::toAscii(m_fetchedPackage)});
    QStringList failed;
    const QStringList written = Storage::writeAll(writes, &failed);
    for (const QString &path : written)
        log(QStringLiteral("updating: ") + path);
    for (const QString &path : std::as_const(failed))
        log(QStringLiteral("Could not write: ") + path);
    loadLocalMetadata();
}

void Model::loadContent()
{
    if (m_contentStarted)
        return;
    m_contentStarted = true;
    checkMD5s();
    updateContent();
}

void Model::checkMD5s()
{
    bool showsFound = false;
    const QList<UpdateableContentVO> entries
        = ContentCheck::build(m_modules, m_oldModules, &showsFound);
    if (!showsFound)
        log(QStringLiteral("Updateable Content not found: shows.showsFeed"));
    for (const UpdateableContentVO &entry : entries) {
        if (entry.path.isEmpty() || !entry.updated(*this))
            continue;
        log(entry.path + QStringLiteral(" is out of date. Adding to remote content queue."));
        entry.queue(*this);
    }
    const QList<LoaderItem *> local = m_localContent->items();
    for (const LoaderItem *item : local) {
        const QString name = item->name();
        if (m_remoteContent->getLoader(name))
            continue;
        const QString file = localURL(name);
        if (file.isEmpty()) {
            logRefused(name);
            continue;
        }
        if (QFileInfo::exists(file))
            continue;
        log(file);
        queueRemoteContent(new LoaderItem(LoaderItem::Kind::Bytes, QUrl(remoteURL(name)), name));
    }
}

void Model::updateContent()
{
    if (m_remoteContent->isEmpty()) {
        startLocalContent();
        return;
    }
    // Each download is written as it arrives; the files are replaced together at the end.
    m_contentBatch = std::make_unique<StorageBatch>();
    connect(m_remoteContent, &LoaderQueue::itemCompleted, this, [this](LoaderItem *item) {
        m_contentBatch->add(localURL(item->name()), item->content());
    });
    m_remoteContent->start();
}

void Model::saveNewContent()
{
    if (!m_contentBatch)
        return;
    QStringList failed;
    const QStringList written = m_contentBatch->commit(&failed);
    m_contentBatch.reset();
    for (const QString &path : written) {
        if (m_controller)
            m_controller->log(QStringLiteral("New Content: ") + path);
        else
            log(QStringLiteral("New Content: ") + path);
    }
    for (const QString &path : std::as_const(failed))
        log(QStringLiteral("Could not write: ") + path);
    dispatch(REMOTE_CONTENT_LOADED);
    startLocalContent();
}

void Model::startLocalContent()
{
    m_localContent->start();
}

void Model::onLocalContentLoaded()
{
    if (m_contentLoaded)
        return;
    m_contentLoaded = true;
    dispatch(CONTENT_LOADED);
}
