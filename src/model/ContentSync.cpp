/*
 * Takes a start from the asset check to loaded files. The pages queue local reads first; start()
 * then applies the check's verdicts, queues downloads for stale and missing files, and holds the
 * reads back until those downloads are compared, written as one batch and reported. Reads queued
 * after start() gather in m_late, move to m_held while downloads run, and join the local queue
 * through releaseHeld(). Both routes end in onLocalContentLoaded(), which announces the first load
 * and calls the waiters once nothing is pending. prepare() may run the check early on a worker,
 * but only before start().
 */
#include "model/ContentSync.h"

#include "events/EventDispatcher.h"
#include "events/LogEvent.h"
#include "model/DigestManifest.h"
#include "model/ModuleSync.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "platform/Storage.h"
#include "platform/StorageBatch.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

ContentSync::ContentSync(SyncContext context, const ModuleSync &modules,
                         QNetworkAccessManager *network)
    : m_context(std::move(context)),
      m_modules(modules),
      m_localContent(
          std::make_unique<LoaderQueue>(QStringLiteral("localContentQueue"), LOCAL_READS, network)),
      m_remoteContent(
          std::make_unique<LoaderQueue>(QStringLiteral("remoteContentQueue"), REMOTE_DOWNLOADS))
{
    connect(m_localContent.get(), &LoaderQueue::completed, this,
            &ContentSync::onLocalContentLoaded);
    connect(m_remoteContent.get(), &LoaderQueue::completed, this, &ContentSync::saveNewContent);
    connect(m_remoteContent.get(), &LoaderQueue::itemCompleted, this, &ContentSync::onDownloaded);
    connect(m_remoteContent.get(), &LoaderQueue::itemFailed, this, [this](LoaderItem *item) {
        m_context.log(QStringLiteral("Could not download ") + item->name() + QStringLiteral(": ")
                      + item->errorString());
        // The entry made here also keeps saveNewContent() from reporting the item as stopped by
        // the deadline.
        reportAsset(item->name(), SyncReport::Outcome::Failed, item->errorString());
    });
}

// Defined here because the header only declares LoaderQueue and StorageBatch, and unique_ptr needs
// the complete types to delete them.
ContentSync::~ContentSync() = default;

void ContentSync::queueLocal(LoaderItem *item)
{
    if (!item)
        return;
    // Before start() the items just collect: checkMD5s() later looks through the whole queue for
    // missing files.
    if (!m_started) {
        m_localContent->append(item);
        return;
    }
    // Past the content check (a page built later): the items queued together are checked and
    // read together.
    item->setParent(m_localContent.get());
    // Parented already, the item is deleted with the queue even if it is never appended to it.
    m_late.append(item);
    if (m_lateScheduled)
        return;
    // One queued call serves every item added before the event loop runs again: a page queuing 20
    // files gets one readLate() with 20 items.
    m_lateScheduled = true;
    QMetaObject::invokeMethod(this, &ContentSync::readLate, Qt::QueuedConnection);
}

void ContentSync::readLate()
{
    // Flag and list are reset before any work, so that items queued from here on schedule a batch
    // of their own.
    m_lateScheduled = false;
    const QList<LoaderItem *> batch = std::exchange(m_late, {});
    // Taken before queueMissing() so that growth shows whether this batch added downloads: 5
    // before and 7 after means two files have to be fetched first.
    const qsizetype downloads = m_remoteContent->items().size();
    if (!m_pastDeadline)
        queueMissing(batch);
    // If downloads are running, this batch's missing files have joined them, and their end
    // releases all of m_held through saveNewContent().
    m_held += batch;
    if (m_remoteContent->isRunning())
        return;
    if (m_remoteContent->items().size() > downloads)
        runDownloads();
    else
        releaseHeld();
}

void ContentSync::releaseHeld()
{
    for (LoaderItem *item : std::exchange(m_held, {}))
        m_localContent->append(item);
    // Started even with nothing held, since after the first downloads the reads queued before
    // start() wait for this call too.
    m_localContent->start();
}

void ContentSync::whenLoaded(QObject *context, std::function<void()> fn)
{
    // The list keeps context as a QPointer, which turns null when the object is destroyed. A null
    // context counts as gone, so its fn is never called.
    m_waiters.append({context, std::move(fn)});
    // Nothing left to read: from the event loop all the same, as after a read.
    if (m_loaded && m_late.isEmpty() && m_held.isEmpty() && !m_localContent->isRunning())
        QMetaObject::invokeMethod(this, &ContentSync::callWaiters, Qt::QueuedConnection);
}

void ContentSync::callWaiters()
{
    // Swapped out first, so a callback may call whenLoaded() again: its entry goes to the new list
    // and not into the one being walked.
    const auto waiters = std::exchange(m_waiters, {});
    for (const auto &[context, fn] : waiters) {
        if (context)
            fn();
    }
}

QString ContentSync::remoteURL(const QString &contentUrl) const
{
    return m_context.remoteURL(contentUrl);
}

// Takes the item over: it ends up in the queue or is deleted, so callers must not rely on it
// afterwards.
void ContentSync::queueRemoteContent(LoaderItem *item)
{
    if (!item)
        return;
    const QString name = item->name();
    if (m_remoteContent->getLoader(name)) {
        m_context.log(name + QStringLiteral(" has already been added to content queue."));
        delete item;
        return;
    }
    if (m_context.localURL(name).isEmpty()) {
        m_context.logRefused(name);
        reportAsset(name, SyncReport::Outcome::Refused,
                    QStringLiteral("its file would lie outside application storage"));
        delete item;
        return;
    }
    m_context.log(QStringLiteral("Adding ") + name + QStringLiteral(" to remote content queue."));
    item->setTimeout(m_context.downloadTimeoutMs);
    item->setMaxBytes(MAX_ASSET_BYTES);
    m_remoteContent->append(item);
}

// Modules and directory are captured by value, so the returned function uses no member of this
// object and can run on a worker. The DigestManifest comes back with the result because
// saveNewContent() records into the same one.
std::function<ContentSync::Checked()> ContentSync::checkWork() const
{
    return [current = m_modules.modules(), old = m_modules.oldModules(),
            storageDir = m_context.storage->storageDir()] {
        Checked checked;
        checked.onDisk = std::make_unique<DigestManifest>(storageDir + u'/' + DIGESTS_FILE);
        checked.result = ContentCheck::run(current, old, storageDir, *checked.onDisk);
        return checked;
    };
}

void ContentSync::prepare()
{
    if (m_started)
        return;
    // The verdicts depend on the current modules and the files alone: a check begun on an
    // earlier load holds while that load's modules are still the current ones.
    const ContentCheck::Modules &current = m_modules.modules();
    if (m_check && sameModules(m_checkedModules, current))
        return;
    m_context.awaitStorage();
    if (m_check)
        m_check->claim();
    m_checkedModules = current;
    m_check.emplace(checkWork());
    m_check->start();
}

bool ContentSync::sameModules(const ContentCheck::Modules &a, const ContentCheck::Modules &b)
{
    if (a.size() != b.size())
        return false;
    // Both maps are sorted by key and equally long, so stepping them together keeps the pairs
    // aligned and y cannot run past its end.
    for (auto x = a.constBegin(), y = b.constBegin(); x != a.constEnd(); ++x, ++y) {
        // A module the final load kept is the very record decoded before; others are compared.
        if (x.key() != y.key() || (!x->isSharedWith(*y) && *x != *y))
            return false;
    }
    return true;
}

void ContentSync::start()
{
    if (m_started)
        return;
    // Set before the verdicts are applied: from here on queueLocal() sends new items down the late
    // route.
    m_started = true;
    m_context.awaitStorage();
    // Without an earlier prepare() the check runs here and blocks the caller. A prepared one is
    // taken without comparing the modules again, so prepare() has to follow the last change to
    // them.
    Checked checked = m_check ? m_check->take() : checkWork()();
    m_check.reset();
    m_checkedModules = {};
    m_onDisk = std::move(checked.onDisk);
    checkMD5s(checked.result);
    updateContent();
}

void ContentSync::stopWaiting()
{
    // Never reset: readLate() stops looking for missing files, and updateContent() goes straight
    // to the reads.
    m_pastDeadline = true;
    if (m_remoteContent->isRunning()) {
        m_remoteContent->cancel();
        // Commits the downloads that did arrive. Should the completed signal follow as well,
        // saveNewContent() finds no batch and returns.
        saveNewContent();
    }
}

void ContentSync::checkMD5s(const ContentCheck::Result &check)
{
    if (!check.showsFound)
        m_context.log(QStringLiteral("Updateable Content not found: shows.showsFeed"));
    m_expected = check.expected;
    for (const ContentCheck::Finding &finding : check.findings) {
        if (finding.refused) {
            m_context.logRefused(finding.entry.path);
            reportAsset(finding.entry.path, SyncReport::Outcome::Refused,
                        QStringLiteral("its file would lie outside application storage"));
            continue;
        }
        m_context.log(finding.entry.path
                      + QStringLiteral(" is out of date. Adding to remote content queue."));
        finding.entry.queue(*this);
    }
    // After the findings, so that a file both outdated and missing is found in the download queue
    // and not queued twice.
    queueMissing(m_localContent->items());
}

void ContentSync::queueMissing(const QList<LoaderItem *> &items)
{
    // Many rows queue the same picture: once a name is looked at, its file exists or its
    // download is queued.
    QSet<QString> seen;
    for (const LoaderItem *item : items) {
        const QString name = item->name();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        if (m_remoteContent->getLoader(name))
            continue;
        const QString file = m_context.localURL(name);
        if (file.isEmpty()) {
            m_context.logRefused(name);
            continue;
        }
        if (QFileInfo::exists(file))
            continue;
        m_context.log(file);
        queueRemoteContent(
            new LoaderItem(LoaderItem::Kind::Bytes, QUrl(m_context.remoteURL(name)), name));
    }
}

void ContentSync::updateContent()
{
    if (m_remoteContent->isEmpty() || m_pastDeadline) {
        m_localContent->start();
        // While the files are read: the digests serve the next start's check only.
        m_onDisk->save();
        return;
    }
    runDownloads();
}

void ContentSync::runDownloads()
{
    // Each download is written as it arrives; the files are replaced together at the end.
    m_contentBatch = std::make_unique<StorageBatch>();
    m_remoteContent->start();
}

void ContentSync::onDownloaded(LoaderItem *item)
{
    const QString file = m_context.localURL(item->name());
    const QString digest = DigestManifest::md5(item->content());
    // Empty when the modules give no digest for this file; the download is then accepted as it
    // came.
    const QString expected = m_expected.value(file);
    // An error page, a cut-off body or another file's bytes: the old file stays.
    if (!expected.isEmpty() && digest != expected) {
        const QString reason
            = QStringLiteral("its MD5 ") + digest + QStringLiteral(" is not ") + expected;
        m_context.log(QStringLiteral("Refused ") + item->name() + QStringLiteral(": ") + reason);
        reportAsset(item->name(), SyncReport::Outcome::Refused, reason);
        return;
    }
    m_downloaded.insert(file, digest);
    // Several names can lead to one file, such as the three-slash and four-slash forms of a URL,
    // and each gets its own report.
    m_namesOf[file].append(item->name());
    m_contentBatch->add(file, item->content());
}

void ContentSync::saveNewContent()
{
    if (!m_contentBatch)
        return;
    QStringList failed;
    // Only written paths get a new digest below, so a file that could not be replaced keeps the
    // digest recorded for its old content.
    const QStringList written = m_contentBatch->commit(&failed);
    m_contentBatch.reset();
    for (const QString &path : written)
        m_onDisk->record(path, m_downloaded.value(path));
    for (const QString &path : written) {
        if (EventDispatcher *bus = m_context.bus) {
            LogEvent event(QStringLiteral("New Content: ") + path);
            bus->dispatchEvent(event);
        } else {
            m_context.log(QStringLiteral("New Content: ") + path);
        }
    }
    for (const QString &path : std::as_const(failed))
        m_context.log(QStringLiteral("Could not write: ") + path);
    for (const QString &path : written) {
        for (const QString &name : m_namesOf.value(path))
            reportAsset(name, SyncReport::Outcome::Fetched);
    }
    for (const QString &path : std::as_const(failed)) {
        for (const QString &name : m_namesOf.value(path))
            reportAsset(name, SyncReport::Outcome::Failed, QStringLiteral("could not be written"));
    }
    // Downloads the deadline cut off have no word of their own.
    const QList<LoaderItem *> requested = m_remoteContent->items();
    for (const LoaderItem *item : requested) {
        if (!m_report.asset(item->name()))
            reportAsset(item->name(), SyncReport::Outcome::Failed,
                        QStringLiteral("stopped at the start-up deadline"));
    }
    // Once: the downloads of a later batch are no milestone of the start.
    if (!m_remoteAnnounced) {
        // Set before the signal, so that a slot leading back here cannot announce it again.
        m_remoteAnnounced = true;
        Q_EMIT remoteContentLoaded();
    }
    // Only after the commit, so that the reads see the new files.
    releaseHeld();
    // While the files are read: the digests serve the next start's check only.
    m_onDisk->save();
}

void ContentSync::reportAsset(const QString &name, SyncReport::Outcome outcome,
                              const QString &reason)
{
    m_report.assets.append({name, outcome, reason});
}

void ContentSync::onLocalContentLoaded()
{
    if (!m_loaded) {
        m_loaded = true;
        Q_EMIT contentLoaded();
    }
    // A slot of contentLoaded() may have queued more files; the waiters then stay until those are
    // read too.
    if (m_late.isEmpty() && m_held.isEmpty() && !m_localContent->isRunning())
        callWaiters();
}
