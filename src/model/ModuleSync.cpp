/*
 * Loads the modules held locally, asks the server for its package, compares timestamps, downloads
 * what is newer or missing, writes it to storage and loads the result. Each step starts a queue
 * and the next one runs from that queue's signal, so control passes through member state rather
 * than return values. m_serverChecked tells the first local load, which leads to the server check,
 * from a later one, which ends the synchronisation. stopWaiting() and giveWay() may cut in between
 * any two steps, and the flags they set steer the steps that follow.
 */
#include "model/ModuleSync.h"

#include "model/ContentUrl.h"
#include "model/ModuleDecoder.h"
#include "model/ModuleLists.h"
#include "model/PageTypes.h"
#include "platform/Json.h"
#include "platform/LoaderItem.h"
#include "platform/Storage.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonObject>

#include <utility>

namespace {

const QString kPackage = QStringLiteral("QXPackage");
const QString kApp = QStringLiteral("QXApp");
const QString kShows = QStringLiteral("QXShows");
// Key of the package's map from module file name to timestamp; a larger number is newer. This map
// decides both which modules are read locally and which are compared with the server.
const QString kTimeStamps = QStringLiteral("moduleTimeStamps");

} // namespace

// readsShipped is taken from m_context because the parameter has been moved from by then.
ModuleSync::ModuleSync(SyncContext context, QNetworkAccessManager *network)
    : m_context(std::move(context)), m_network(network), m_readsShipped(m_context.readsShipped)
{
}

ModuleSync::~ModuleSync() = default;

void ModuleSync::start()
{
    loadLocalMetadata();
}

// Ends whatever wait is under way. A package still awaited is checked as it stands, which leads to
// the local data if it has not loaded; a running fetch goes on with the modules that did arrive.
// If the local modules are still being read, m_pastDeadline alone makes updateData() skip the
// server.
void ModuleSync::stopWaiting()
{
    m_pastDeadline = true;
    m_report.pastDeadline = true;
    if (m_serverQueue)
        m_serverQueue->cancel();
    if (m_showsQueue)
        m_showsQueue->cancel();
    if (m_awaitingPackage) {
        checkPackage();
    } else if (m_fetchParts > 0) {
        m_moduleQueue->cancel();
        // With the count at zero, onFetchPartEnded() ignores a completed signal that comes later,
        // so the fetch is not finished twice.
        m_fetchParts = 0;
        onRemoteDataLoaded();
    }
}

// Lets the pages start from the local modules while the synchronisation continues. Before the
// first local load has ended there is nothing to show, so the wish is kept and localLoadEnded()
// calls this again. Setting m_dataLoaded here keeps the end of the synchronisation from emitting
// dataLoaded a second time.
void ModuleSync::giveWay()
{
    if (m_dataLoaded)
        return;
    if (m_lastLocal.isEmpty()) {
        m_giveWayPending = true;
        return;
    }
    m_gaveWay = true;
    m_report.gaveWay = true;
    // A snapshot of its own: saveNewData() clears m_modules later, while the pages still need what
    // they were built from.
    m_shown = m_lastLocal;
    m_dataLoaded = true;
    m_context.log(QStringLiteral("Launch wait of %1 ms passed; showing the local content while the "
                                 "synchronisation goes on")
                      .arg(m_context.launchWaitMs));
    Q_EMIT dataLoaded();
}

// The module's path in storage, where downloads are written. Callers must test for an empty path,
// which marks a name they refuse.
QString ModuleSync::moduleFile(const QString &moduleName) const
{
    return m_context.localURL(ContentUrl::PREFIX + moduleName + QStringLiteral(".json"));
}

QString ModuleSync::localModuleFile(const QString &moduleName) const
{
    const QString stored = moduleFile(moduleName);
    // The storage path is worked out first even when shipped files are read, so a refused name
    // stays refused in both cases.
    if (!m_readsShipped || stored.isEmpty())
        return stored;
    return m_context.storage->resolveInstall(ContentUrl::ASSETS_DIR + moduleName
                                             + QStringLiteral(".json"));
}

// From here on reads go to storage instead of the shipped files. Awaiting comes first, so that
// neither a read nor a write meets a first-run copy that is still incomplete.
void ModuleSync::useStorage()
{
    m_context.awaitStorage();
    m_readsShipped = false;
}

// Yields a module's record from, in order, an earlier result for the same bytes, the worker's
// result, decoding here, or the shipped copy. The "plain:" prefix keeps the two kinds of decoding
// apart, since one regroups keyed records and the other does not.
bool ModuleSync::decodeModule(const QString &moduleName, const QByteArray &text, bool plain,
                              QVariantMap *result, const QVariant &decoded)
{
    // The final load reads every module again; one whose bytes did not change since they were
    // decoded keeps that result.
    const QString key = plain ? QStringLiteral("plain:") + moduleName : moduleName;
    if (const auto known = m_decoded.constFind(key);
        known != m_decoded.constEnd() && known->text == text) {
        *result = known->module;
        return true;
    }
    // An invalid value means the worker had no result to give, so the text is decoded on this
    // thread.
    bool ok = decoded.isValid();
    if (ok)
        *result = decoded.toMap();
    else
        *result = plain ? ModuleDecoder::decodePlain(text, &ok) : ModuleDecoder::decode(text, &ok);
    if (ok) {
        m_decoded.insert(key, {text, *result});
        return true;
    }
    m_context.log(QStringLiteral("Error parsing: ") + PageTypes::pageName(moduleName));
    // The broken working copy would fail at every start; the shipped copy keeps the app usable.
    bool read = false;
    // A record from the shipped copy is not remembered in m_decoded, so storageHeldAlready()
    // cannot take the broken file for one that matches a download.
    const QByteArray shipped
        = Storage::readFile(m_context.storage->resolveInstall(ContentUrl::ASSETS_DIR + moduleName
                                                              + QStringLiteral(".json")),
                            &read);
    if (!read)
        return false;
    *result
        = plain ? ModuleDecoder::decodePlain(shipped, &ok) : ModuleDecoder::decode(shipped, &ok);
    return ok;
}

LoaderItem *ModuleSync::moduleItem(LoaderItem::Kind kind, const QUrl &url, const QString &name)
{
    auto *item = new LoaderItem(kind, url, name);
    item->setMaxBytes(MAX_MODULE_BYTES);
    return item;
}

// Gives up the slot's earlier queue, which may be the one whose signal is being handled:
// onLocalMetadataRead() runs from m_readQueue's completed signal and goes on to replace that same
// queue.
LoaderQueue *ModuleSync::replaceQueue(QueuePtr &slot, const QString &name, int maxConnections)
{
    // Parented as well, so that a queue still waiting for its deferred deletion goes with us.
    slot.reset(new LoaderQueue(name, maxConnections, m_network, this));
    return slot.get();
}

// An item that did not load and has no error text was cancelled rather than failed, so the
// deadline is named as the reason.
void ModuleSync::logFailure(const LoaderItem *item)
{
    m_context.log(QStringLiteral("Could not download ") + item->name() + QStringLiteral(": ")
                  + (item->errorString().isEmpty()
                         ? QStringLiteral("stopped at the start-up deadline")
                         : item->errorString()));
}

// Only appends, so a module can appear more than once after a second server check in the same
// start; the latest entry is the one nearest the end.
void ModuleSync::reportModule(const QString &name, SyncReport::Outcome outcome,
                              const QString &reason, bool retried)
{
    m_report.modules.append({name, outcome, reason, retried});
}

void ModuleSync::loadLocalMetadata()
{
    m_context.log(QStringLiteral("-- loading local metadata --"));
    // Every load after a server check reads storage, written or not.
    if (m_serverChecked)
        useStorage();
    // These two are read ahead of the rest because the package's timestamps name the modules that
    // loadLocalData() has to read.
    LoaderQueue *queue = replaceQueue(m_readQueue, QStringLiteral("localMetadataQueue"), 2);
    for (const QString &name : {kPackage, kApp}) {
        queue->append(
            moduleItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(localModuleFile(name)), name));
    }
    connect(queue, &LoaderQueue::completed, this, &ModuleSync::onLocalMetadataRead);
    queue->start();
}

void ModuleSync::onLocalMetadataRead()
{
    for (const QString &name : {kPackage, kApp}) {
        const LoaderItem *item = m_readQueue->getLoader(name);
        // An unreadable package would leave nothing to check against the server.
        const QByteArray text = item->isLoaded()
            ? item->content()
            : Storage::readFile(m_context.storage->resolveInstall(ContentUrl::ASSETS_DIR + name
                                                                  + QStringLiteral(".json")));
        m_context.log(QStringLiteral("decoding json for local data..."));
        QVariantMap decoded;
        if (decodeModule(name, text, true, &decoded))
            m_modules.insert(PageTypes::pageName(name), decoded);
        m_context.log(QStringLiteral("done!"));
    }
    // The first check's request leaves now, while the local modules are read.
    if (!m_serverChecked && !m_pastDeadline)
        sendPackageRequest();
    loadLocalData();
}

void ModuleSync::loadLocalData()
{
    if (m_serverChecked)
        useStorage();
    // The package is read again here, this time with regrouping, and the check below keeps it from
    // being queued twice: timestamps for QXApp, QXPackage and QXShows give the list QXPackage,
    // QXApp, QXShows.
    QStringList names {kPackage};
    const QVariantMap stamps
        = m_modules.value(QStringLiteral("package")).value(kTimeStamps).toMap();
    for (auto it = stamps.constBegin(); it != stamps.constEnd(); ++it) {
        if (!names.contains(it.key()))
            names.append(it.key());
    }
    LoaderQueue *queue = replaceQueue(m_readQueue, QStringLiteral("localDataQueue"), LOCAL_READS);
    for (const QString &name : std::as_const(names)) {
        const QString path = localModuleFile(name);
        if (path.isEmpty()) {
            m_context.logRefused(name);
            continue;
        }
        LoaderItem *item = moduleItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(path), name);
        // A large module takes a while to decode: on a worker, beside the other reads. Bytes
        // decoded earlier in this start keep what they decoded to.
        item->setDecoder([known = m_decoded.value(name).text](const QByteArray &text) {
            // known is a copy, so the worker does not touch m_decoded. The null test matters for
            // an empty file: without it, a module never decoded would compare equal to the empty
            // text and be skipped.
            if (!known.isNull() && text == known)
                return QVariant();
            bool ok = false;
            QVariantMap module = ModuleDecoder::decode(text, &ok);
            // Failure also gives an invalid value, so decodeModule() tries again on the main path,
            // where it can log the error and fall back to the shipped copy.
            return ok ? QVariant(std::move(module)) : QVariant();
        });
        // Claimed back by the load when no worker is free to begin it.
        item->prefetch();
        queue->append(item);
    }
    connect(queue, &LoaderQueue::itemFailed, this, &ModuleSync::onLocalModuleFailed);
    connect(queue, &LoaderQueue::completed, this, &ModuleSync::processLocalData);
    queue->start();
}

// The first unreadable file ends the local load and sends the start to the server, which can
// supply it. Later failures in the same start are passed over, and processLocalData() skips those
// items, so a file that stays missing cannot cause one check after another.
void ModuleSync::onLocalModuleFailed(LoaderItem *item)
{
    if (m_localFailed)
        return;
    m_localFailed = true;
    m_context.log(QStringLiteral("Local data does not exist: ") + item->url().toLocalFile());
    m_readQueue->cancel();
    updateData();
}

void ModuleSync::processLocalData()
{
    const QList<LoaderItem *> items = m_readQueue->items();
    for (const LoaderItem *item : items) {
        if (!item->isLoaded())
            continue;
        m_context.log(QStringLiteral("processing local JSON FILE..."));
        QVariantMap decoded;
        if (decodeModule(item->name(), item->content(), false, &decoded, item->decoded())) {
            m_modules.insert(PageTypes::pageName(item->name()), decoded);
            m_context.log(QStringLiteral("done!"));
        }
    }
    // Filtering waits until the modules are all inserted and changes only m_modules; the records
    // in m_decoded stay as decoded, ready for another load.
    ModuleLists::filter(m_modules);
    m_lastLocal = m_modules;
    localLoadEnded();
}

// Reached after every completed local load. The first time it goes on to the server check; once
// that check has been made it releases the loading state and announces the data, unless giveWay()
// did so before.
void ModuleSync::localLoadEnded()
{
    // Once the pages went on without the sync, they keep what they were built from.
    if (!m_gaveWay)
        Q_EMIT localDataLoaded();
    if (!m_serverChecked) {
        // A pending giveWay() is served before the check, as m_lastLocal has just been filled.
        if (m_giveWayPending)
            giveWay();
        updateData();
        return;
    }
    m_decoded.clear();
    // Decoded by now: the read bytes go with their queue, not held beside the modules for the
    // rest of the run (megabytes for a large catalogue).
    m_readQueue.reset();
    if (!m_dataLoaded) {
        m_dataLoaded = true;
        Q_EMIT dataLoaded();
    }
}

// Sends the package request and, beside it, one for the shows module. onRemoteMetadata() fetches
// the shows whatever their timestamp, so asking early wastes nothing when the check succeeds, and
// saveNewData() takes over the running request.
void ModuleSync::sendPackageRequest()
{
    const QString url
        = m_context.remoteURL(ContentUrl::PREFIX + kPackage + QStringLiteral(".json"));
    LoaderQueue *queue = replaceQueue(m_serverQueue, QStringLiteral("remoteMetadataQueue"), 1);
    m_package = moduleItem(LoaderItem::Kind::Bytes, QUrl(url), kPackage);
    m_package->setTimeout(m_context.packageTimeoutMs);
    queue->setRetryOnFreshConnection(true);
    queue->append(m_package);
    connect(queue, &LoaderQueue::completed, this, &ModuleSync::onPackageEnded);
    queue->start();

    // Once per start, and only for a package that lists it, as the check would.
    const QVariantMap stamps
        = m_modules.value(QStringLiteral("package")).value(kTimeStamps).toMap();
    if (m_showsQueue || !stamps.contains(kShows) || moduleFile(kShows).isEmpty())
        return;
    LoaderQueue *shows = replaceQueue(m_showsQueue, QStringLiteral("remoteShowsQueue"), 1);
    m_shows = moduleItem(LoaderItem::Kind::Bytes,
                         QUrl(m_context.remoteURL(kShows + QStringLiteral(".json"))), kShows);
    m_shows->setTimeout(m_context.downloadTimeoutMs);
    shows->setRetryOnFreshConnection(true);
    shows->append(m_shows);
    shows->start();
}

// An answer that comes before updateData() waits for it is left alone here; updateData() picks it
// up itself.
void ModuleSync::onPackageEnded()
{
    if (m_awaitingPackage)
        checkPackage();
}

// The completed signal, the queued call in updateData() and stopWaiting() can all lead here, and
// clearing the flag lets only the first of them through. m_package is cleared before the answer is
// handled, so that a later check sends a new request.
void ModuleSync::checkPackage()
{
    m_awaitingPackage = false;
    LoaderItem *item = m_package;
    m_package = nullptr;
    onRemoteMetadata(item);
}

// Cancels only a request not yet taken over: saveNewData() empties m_shows when it adopts the
// item, and the download then runs on.
void ModuleSync::dropShowsRequest()
{
    if (m_shows && m_showsQueue)
        m_showsQueue->cancel();
    m_shows = nullptr;
}

void ModuleSync::updateData()
{
    // Set before anything else, so that the next local load ends the synchronisation instead of
    // starting another check.
    m_serverChecked = true;
    if (m_pastDeadline) {
        dropShowsRequest();
        loadLocalData();
        return;
    }
    const QString url
        = m_context.remoteURL(ContentUrl::PREFIX + kPackage + QStringLiteral(".json"));
    m_context.log(QStringLiteral("loading remote medata data at URL: GET ") + url);
    // A later check in the same start asks again.
    if (!m_package)
        sendPackageRequest();
    m_awaitingPackage = true;
    // An answer that came while the local modules were read is taken as it would arrive.
    if (m_package->hasEnded() && !m_serverQueue->isRunning())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because stopWaiting() may have handled the package while this call
                // was queued.
                if (m_awaitingPackage)
                    checkPackage();
            },
            Qt::QueuedConnection);
}

void ModuleSync::onRemoteMetadata(LoaderItem *item)
{
    ++m_report.serverChecks;
    if (!item->isLoaded()) {
        m_context.log(QStringLiteral("no net connection"));
        logFailure(item);
    }
    // An empty answer counts as no answer: the local modules are loaded again and nothing is
    // written.
    if (!item->isLoaded() || item->content().trimmed().isEmpty()) {
        m_report.serverUnavailable = true;
        dropShowsRequest();
        Q_EMIT serverUnavailable();
        loadLocalData();
        return;
    }
    QString error;
    m_fetchedPackage = Json::parse(item->content(), &error);
    // Written over the local package, anything else would stop every later check.
    if (!error.isEmpty() || !m_fetchedPackage.isObject()
        || !m_fetchedPackage.object().value(kTimeStamps).isObject()) {
        m_context.log(QStringLiteral("Error parsing: package"));
        m_report.serverUnavailable = true;
        m_fetchedPackage = {};
        dropShowsRequest();
        Q_EMIT serverUnavailable();
        loadLocalData();
        return;
    }
    const QVariantMap fetched = m_fetchedPackage.object().toVariantMap().value(kTimeStamps).toMap();
    const QVariantMap local = m_modules.value(QStringLiteral("package")).value(kTimeStamps).toMap();
    QStringList toFetch;
    // Only modules in the local package are compared. One that only the server lists enters
    // storage's package when that is written; the next load then misses its file, and
    // onLocalModuleFailed() asks the server again unless a local load had failed before.
    for (auto it = local.constBegin(); it != local.constEnd(); ++it) {
        const QString &name = it.key();
        const QString path = moduleFile(name);
        if (path.isEmpty()) {
            m_context.logRefused(name);
            reportModule(name, SyncReport::Outcome::Refused,
                         QStringLiteral("its file would lie outside application storage"));
            continue;
        }
        // With a local stamp of 1700, a fetched 1800 counts as newer. A module absent from the
        // fetched stamps reads as 0 and is kept, provided its file exists.
        const bool newer = fetched.value(name).toDouble() > it.value().toDouble();
        if (newer || !QFileInfo::exists(localModuleFile(name)) || name == kShows) {
            m_context.log(path);
            m_context.log(name + QStringLiteral(" has been updated or is missing"));
            toFetch.append(name);
        } else {
            reportModule(name, SyncReport::Outcome::Kept);
        }
    }
    if (toFetch.isEmpty()) {
        dropShowsRequest();
        loadLocalData();
        return;
    }
    saveNewData(toFetch);
}

void ModuleSync::saveNewData(const QStringList &moduleNames)
{
    QList<LoaderItem *> requests;
    m_fetchOrder.clear();
    m_fetchedShows = nullptr;
    for (const QString &name : moduleNames) {
        // The fetched package is written in any case.
        if (name == kPackage)
            continue;
        m_fetchOrder.append(name);
        if (name == kShows && m_shows) {
            m_fetchedShows = std::exchange(m_shows, nullptr);
            continue;
        }
        LoaderItem *item
            = moduleItem(LoaderItem::Kind::Bytes,
                         QUrl(m_context.remoteURL(name + QStringLiteral(".json"))), name);
        item->setTimeout(m_context.downloadTimeoutMs);
        requests.append(item);
    }
    dropShowsRequest();
    // The old records are kept because onRemoteDataLoaded() needs their timestamps for modules
    // that fail to arrive, and m_modules is emptied here.
    m_oldModules = m_modules;
    m_modules.clear();
    m_context.log(QStringLiteral("-- Loading remote data from queue --"));
    LoaderQueue *queue
        = replaceQueue(m_moduleQueue, QStringLiteral("remoteDataQueue"), REMOTE_DOWNLOADS);
    queue->setRetryOnFreshConnection(true);
    for (LoaderItem *item : std::as_const(requests))
        queue->append(item);
    // One part for the module queue and one more if the shows are still loading. With both running
    // the count is 2, the first to end makes it 1 and the second 0, which finishes the fetch. It
    // is set before the queue starts, so no completed signal can find it unset.
    m_fetchParts = 1;
    connect(queue, &LoaderQueue::completed, this, &ModuleSync::onFetchPartEnded);
    if (m_fetchedShows && m_showsQueue->isRunning()) {
        ++m_fetchParts;
        connect(m_showsQueue.get(), &LoaderQueue::completed, this, &ModuleSync::onFetchPartEnded);
    }
    queue->start();
}

void ModuleSync::onFetchPartEnded()
{
    if (m_fetchParts > 0 && --m_fetchParts == 0)
        onRemoteDataLoaded();
}

void ModuleSync::onRemoteDataLoaded()
{
    QList<Storage::Write> writes;
    QList<LoaderItem *> items;
    // Follows the order of the request list, whichever of the two queues a module came through.
    for (const QString &name : std::as_const(m_fetchOrder))
        items.append(name == kShows && m_fetchedShows ? m_fetchedShows
                                                      : m_moduleQueue->getLoader(name));
    QStringList failedModules;
    QHash<QString, QString> moduleOf;
    for (LoaderItem *item : std::as_const(items)) {
        LoaderQueue *queue = item == m_fetchedShows ? m_showsQueue.get() : m_moduleQueue.get();
        const bool retried = queue && queue->wasRetried(item);
        if (!item->isLoaded()) {
            logFailure(item);
            reportModule(item->name(), SyncReport::Outcome::Failed,
                         item->errorString().isEmpty()
                             ? QStringLiteral("stopped at the start-up deadline")
                             : item->errorString(),
                         retried);
            failedModules.append(item->name());
            continue;
        }
        QString error;
        const QJsonDocument document = Json::parse(item->content(), &error);
        if (!error.isEmpty() || !document.isObject()) {
            m_context.log(QStringLiteral("Error parsing: ") + PageTypes::pageName(item->name()));
            reportModule(item->name(), SyncReport::Outcome::Refused,
                         QStringLiteral("not a valid JSON object"), retried);
            failedModules.append(item->name());
            continue;
        }
        reportModule(item->name(), SyncReport::Outcome::Fetched, {}, retried);
        // writeAll() names its failures by path, so this map leads back from the path to the
        // module.
        moduleOf.insert(moduleFile(item->name()), item->name());
        writes.append({moduleFile(item->name()), Json::toAscii(document)});
    }
    // Must come before the writes, which go to storage.
    useStorage();
    QStringList failed;
    const QStringList written = Storage::writeAll(writes, &failed);
    for (const QString &path : std::as_const(failed)) {
        const QString name = moduleOf.value(path);
        failedModules.append(name);
        // Searched from the end, so that the entry just added is corrected and not one from an
        // earlier check.
        for (auto entry = m_report.modules.rbegin(); entry != m_report.modules.rend(); ++entry) {
            if (entry->name == name) {
                entry->outcome = SyncReport::Outcome::Failed;
                entry->reason = QStringLiteral("could not be written");
                break;
            }
        }
    }
    // The package is the record of what storage holds, written once the modules are: a
    // module that did not arrive keeps its old timestamp, so the next check asks again.
    QJsonObject package = m_fetchedPackage.object();
    QJsonObject stamps = package.value(kTimeStamps).toObject();
    const QVariantMap local
        = m_oldModules.value(QStringLiteral("package")).value(kTimeStamps).toMap();
    // If the server has 1800, storage has 1700 and the download failed, 1700 is written, and the
    // next check again finds 1800 greater.
    for (const QString &name : std::as_const(failedModules)) {
        if (local.contains(name))
            stamps.insert(name, QJsonValue::fromVariant(local.value(name)));
        else
            stamps.remove(name);
    }
    package.insert(kTimeStamps, stamps);
    const Storage::Write packageWrite {moduleFile(kPackage), Json::toAscii(QJsonDocument(package))};
    QStringList packageFailed;
    const QStringList packageWritten = Storage::writeAll({packageWrite}, &packageFailed);
    for (const QString &path : written + packageWritten)
        m_context.log(QStringLiteral("updating: ") + path);
    for (const QString &path : failed + packageFailed)
        m_context.log(QStringLiteral("Could not write: ") + path);
    if (packageFailed.isEmpty())
        reportModule(kPackage, SyncReport::Outcome::Fetched);
    else
        reportModule(kPackage, SyncReport::Outcome::Failed, QStringLiteral("could not be written"));
    writes.append(packageWrite);
    // A failed local load rules out the shortcut, since m_lastLocal may then lack modules. A
    // failed download does not: its file was left alone, so the record from the local load still
    // holds.
    if (!m_localFailed && failed.isEmpty() && packageFailed.isEmpty()
        && storageHeldAlready(writes)) {
        // Reading every module again would give what the local load ended with.
        m_context.log(QStringLiteral("-- storage unchanged: keeping the local modules --"));
        m_modules = m_lastLocal;
        // Queued, so the final signals go out after the current handler has returned.
        QMetaObject::invokeMethod(this, &ModuleSync::localLoadEnded, Qt::QueuedConnection);
        return;
    }
    loadLocalMetadata();
}

// True if each write equals, byte for byte, what this start read and decoded for that module. It
// must run before localLoadEnded() clears m_decoded.
bool ModuleSync::storageHeldAlready(const QList<Storage::Write> &writes) const
{
    for (const Storage::Write &write : writes) {
        // The base name of ".../QXShows.json" is QXShows, the key of the regrouped decoding.
        // Building the path again from that name catches a module in a subfolder, whose base name
        // alone would point to another file.
        const QString name = QFileInfo(write.path).completeBaseName();
        const auto read = m_decoded.constFind(name);
        if (moduleFile(name) != write.path || read == m_decoded.constEnd()
            || read->text != write.bytes)
            return false;
    }
    return true;
}
