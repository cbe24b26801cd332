/*
 * Runs items in the order of appending, with m_next as the cursor and m_active as the number of
 * slots taken. pump() fills the free slots; onItemEnded() frees one, reports the item and pumps
 * again, until finishIfDone() finds nothing running or waiting and closes the run. An item that
 * shares another's outcome holds a slot too, so m_active covers every item yet to report.
 */
#include "platform/LoaderQueue.h"

#include <QNetworkAccessManager>

// A limit below 1 is raised to 1, since pump() would otherwise start nothing and the run would
// never end.
LoaderQueue::LoaderQueue(QString name, int maxConnections, QNetworkAccessManager *network,
                         QObject *parent)
    : QObject(parent),
      m_name(std::move(name)),
      m_maxConnections(qMax(1, maxConnections)),
      m_network(network)
{
}

void LoaderQueue::append(LoaderItem *item)
{
    if (!item)
        return;
    item->setParent(this);
    if (item->kind() == LoaderItem::Kind::Image && m_pictureBytes > 0) {
        // An item's own byte limit stands, while its pixel limit is replaced by the queue's.
        if (item->maxBytes() == 0)
            item->setMaxBytes(m_pictureBytes);
        PictureDecode::Request request = item->pictureRequest();
        request.maxPixels = m_picturePixels;
        item->setPictureRequest(request);
    }
    m_items.append(item);
    if (!m_byName.contains(item->name()))
        m_byName.insert(item->name(), item);
    connect(item, &LoaderItem::completed, this, [this](LoaderItem *it) { onItemEnded(it, true); });
    connect(item, &LoaderItem::failed, this, [this](LoaderItem *it) { onItemEnded(it, false); });
    if (m_running)
        pump();
}

LoaderItem *LoaderQueue::getLoader(const QString &name) const
{
    return m_byName.value(name, nullptr);
}

void LoaderQueue::start()
{
    if (m_running)
        return;
    m_running = true;
    // Items cancelled earlier are not retried; skip to the first one that never ran.
    while (m_next < m_items.size() && m_items.at(m_next)->state() != LoaderItem::State::Pending)
        ++m_next;
    if (m_next >= m_items.size()) {
        // Queued so that completed() comes after start() has returned, even with nothing to load.
        QMetaObject::invokeMethod(this, &LoaderQueue::finishIfDone, Qt::QueuedConnection);
        return;
    }
    pump();
}

void LoaderQueue::cancel()
{
    m_running = false;
    for (LoaderItem *item : std::as_const(m_items))
        item->cancel();
    // Moves the cursor past the cancelled items; one appended later is still found by start().
    m_next = m_items.size();
    m_active = 0;
    m_fileLoads.clear();
    m_inFlight.clear();
    m_managerOf.clear();
}

void LoaderQueue::release(LoaderItem *item)
{
    const qsizetype index = m_items.indexOf(item);
    if (index < 0 || !item->hasEnded())
        return;
    m_items.removeAt(index);
    // Keeps the cursor on the same item: with A, B, C and m_next 2, removing A leaves C at index
    // 1.
    if (index < m_next)
        --m_next;
    // The name passes to the next item that bears it, if there is one.
    if (m_byName.value(item->name()) == item) {
        m_byName.remove(item->name());
        for (LoaderItem *other : std::as_const(m_items)) {
            if (other->name() == item->name()) {
                m_byName.insert(other->name(), other);
                break;
            }
        }
    }
    const QString key = sharingKey(item);
    // The caller may delete the item, so a later load of the same file must not find it here.
    if (!key.isEmpty() && m_fileLoads.value(key) == item)
        m_fileLoads.remove(key);
    disconnect(item, nullptr, this, nullptr);
    item->setParent(nullptr);
}

// Items with equal keys may share one load; an empty key, as for web addresses, means the item
// loads by itself.
QString LoaderQueue::sharingKey(const LoaderItem *item)
{
    const QUrl &url = item->url();
    // A decoder is a function: two of them cannot be told alike.
    if ((!url.isLocalFile() && url.scheme() != QLatin1String("qrc")) || item->hasDecoder())
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(int(item->kind()))
        .arg(item->maxBytes())
        .arg(url.toString(QUrl::FullyEncoded));
}

void LoaderQueue::pump()
{
    while (m_running && m_active < m_maxConnections && m_next < m_items.size()) {
        LoaderItem *item = m_items.at(m_next++);
        if (item->state() != LoaderItem::State::Pending)
            continue;
        ++m_active;
        const QString key = sharingKey(item);
        if (LoaderItem *first = key.isEmpty() ? nullptr : m_fileLoads.value(key)) {
            item->loadSharing(first);
            continue;
        }
        if (!key.isEmpty())
            m_fileLoads.insert(key, item);
        QNetworkAccessManager *manager = network();
        ++m_inFlight[manager];
        m_managerOf.insert(item, manager);
        // The end of a load is signalled later, from the event loop, so onItemEnded() does not
        // re-enter this loop.
        item->load(manager);
    }
}

void LoaderQueue::onItemEnded(LoaderItem *item, bool loaded)
{
    if (!m_running)
        return;
    // A sharing item was never given a manager, so take() returns null and no count changes.
    if (QNetworkAccessManager *manager = m_managerOf.take(item))
        --m_inFlight[manager];
    // A stall is no broken connection: asking again would only double the wait.
    if (!loaded && m_retry && !item->timedOut() && !m_retried.contains(item)
        && !item->url().isLocalFile()) {
        // Noted before loading again, so a second failure falls through and is reported. The item
        // keeps its slot meanwhile: m_active is not lowered.
        m_retried.insert(item);
        if (!m_retryNetwork)
            m_retryNetwork = new QNetworkAccessManager(this);
        item->rewind();
        item->load(m_retryNetwork);
        return;
    }
    --m_active;
    if (loaded)
        Q_EMIT itemCompleted(item);
    else
        Q_EMIT itemFailed(item);
    // A handler may have called cancel(), which already reset the counters, or released the item,
    // so the item is not touched after the signal.
    if (!m_running)
        return;
    pump();
    finishIfDone();
}

void LoaderQueue::finishIfDone()
{
    // The call queued by start() may find items appended since; the run then ends with them.
    if (!m_running || m_active > 0 || m_next < m_items.size())
        return;
    // Cleared before the signal, so that a handler can call start() again.
    m_running = false;
    // Files may change before the next run.
    m_fileLoads.clear();
    Q_EMIT completed();
}

QNetworkAccessManager *LoaderQueue::network()
{
    if (m_network)
        return m_network;
    // Qt opens at most six connections to one server per manager, each manager on a network
    // thread of its own; more managers let a higher limit take effect.
    if (m_ownNetworks.isEmpty()) {
        // Rounds up: a limit of 6 gives one manager, 10 gives two.
        const int managers
            = (m_maxConnections + CONNECTIONS_PER_MANAGER - 1) / CONNECTIONS_PER_MANAGER;
        for (int i = 0; i < managers; ++i)
            m_ownNetworks.append(new QNetworkAccessManager(this));
    }
    // The least busy one, so that no manager holds loads back while another has room.
    QNetworkAccessManager *best = m_ownNetworks.first();
    for (QNetworkAccessManager *manager : std::as_const(m_ownNetworks)) {
        // A manager not used yet counts as 0, and on a tie the earlier one stays.
        if (m_inFlight.value(manager) < m_inFlight.value(best))
            best = manager;
    }
    return best;
}
