/*
 * Reads stored feed answers and fetches new ones through a request queue of its own. fetch() does
 * not look in the cache, so a caller asks cached() first to spare a request. An accepted body is
 * stored under the same key that cached() reads, then handed to the caller.
 */
#include "model/FeedLoader.h"

#include "model/DBProxy.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeeds, "velmora.feeds", QtInfoMsg)

FeedLoader::FeedLoader(DBProxy *db, LoaderQueue *pictures, int timeoutMs, QObject *parent)
    : QObject(parent), m_db(db), m_pictures(pictures), m_timeoutMs(timeoutMs)
{
    m_feeds = new LoaderQueue(QStringLiteral("feedQueue"), FEED_CONNECTIONS, nullptr, this);
}

FeedLoader::~FeedLoader() = default;

std::optional<QByteArray> FeedLoader::cached(const QString &key) const
{
    if (!m_db)
        return std::nullopt;
    const QString body = m_db->get(key);
    if (body.isNull())
        return std::nullopt;
    return body.toUtf8();
}

void FeedLoader::fetch(const QUrl &url, const QString &key, Accept accept, const QObject *context,
                       Done done)
{
    ++m_requests;
    auto *item = new LoaderItem(LoaderItem::Kind::Text, url, key);
    if (m_timeoutMs > 0)
        item->setTimeout(m_timeoutMs);
    QPointer<const QObject> guard(context);
    m_feeds->append(item);
    auto finish = [this, guard, key, accept = std::move(accept),
                   done = std::move(done)](LoaderItem *ended) {
        // Both signals lead here; cutting them first keeps done from running twice for one item.
        disconnect(ended, nullptr, this, nullptr);
        m_feeds->release(ended);
        // This runs inside a signal of the item, so its deletion has to wait for the event loop.
        ended->deleteLater();
        std::optional<QByteArray> body;
        if (ended->isLoaded() && accept(ended->content())) {
            body = ended->content();
            if (m_db)
                m_db->set(key, QString::fromUtf8(*body), true);
        } else {
            qCDebug(lcFeeds) << "no content for" << key << ended->errorString();
        }
        // An accepted body has been stored by now even if the context is gone. With a null context
        // done never runs.
        if (guard)
            done(std::move(body));
    };
    connect(item, &LoaderItem::completed, this, finish);
    connect(item, &LoaderItem::failed, this, finish);
    m_feeds->start();
}
