/*
 * Looks up the answers of one step in the cache, fetches them over the network and writes the
 * fetched ones back, for the run templates in the header. A step hits the cache as a whole or is
 * fetched as a whole. Cache work goes to the DBProxy worker and its results come back through
 * WorkerTask::whenFinished, while the network replies are gathered in a shared record until the
 * last request has ended. Callbacks get their replies in the order of the step's requests, which
 * lets store() pair the two lists by index.
 */
#include "model/FeedLoader.h"

#include "model/DBProxy.h"
#include "platform/LoaderItem.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>

#include <memory>

Q_LOGGING_CATEGORY(lcFeeds, "velmora.feeds", QtInfoMsg)

FeedLoader::FeedLoader(DBProxy *db, LoaderQueue *pictures, int timeoutMs, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_network(new QNetworkAccessManager(this)),
      m_pictures(pictures),
      m_timeoutMs(timeoutMs)
{
}

FeedLoader::~FeedLoader() = default;

void FeedLoader::cachedStep(const QList<FeedRequest> &step,
                            std::function<void(std::optional<QList<FeedReply>>)> done)
{
    // Keys and stored values pair up by position, so a single request without a cache key sends
    // the whole step to the network.
    QStringList keys;
    for (const FeedRequest &request : step) {
        if (request.cacheKey.isEmpty() || !m_db) {
            // Queued even though the answer is known, so that done does not run inside this call,
            // just as after a real lookup.
            QMetaObject::invokeMethod(
                this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
            return;
        }
        keys.append(request.cacheKey);
    }
    auto values = m_db->readLater(keys, m_maxAnswerBytes);
    WorkerTask::whenFinished(this, values, [values, done = std::move(done)]() mutable {
        QList<FeedReply> replies;
        for (std::optional<QByteArray> &value : values.takeResult()) {
            // One miss discards the hits too: with two requests and one stored answer, both are
            // fetched again.
            if (!value) {
                done(std::nullopt);
                return;
            }
            // The last field marks the reply as cached, and store() skips replies marked so.
            replies.append(FeedReply {std::move(value), 200, true});
        }
        done(std::move(replies));
    });
}

void FeedLoader::store(const QList<FeedRequest> &step, const QList<FeedReply> &replies,
                       std::function<void()> then)
{
    // With nothing to write, then runs before store() returns; otherwise it runs after the write,
    // even a failed one.
    if (!m_db) {
        then();
        return;
    }
    QList<DBProxy::Entry> entries;
    for (qsizetype i = 0; i < step.size() && i < replies.size(); ++i) {
        const FeedReply &reply = replies.at(i);
        // Answers past the limit never got this far; a cap of the limit keeps that so.
        if (reply.body && !reply.cached && !step.at(i).cacheKey.isEmpty()
            && (m_maxAnswerBytes <= 0 || reply.body->size() <= m_maxAnswerBytes))
            entries.append({step.at(i).cacheKey, *reply.body});
    }
    if (entries.isEmpty()) {
        then();
        return;
    }
    const auto written = m_db->writeLater(std::move(entries));
    WorkerTask::whenFinished(this, written, [this, written, then = std::move(then)] {
        m_db->noteWritten(written.result());
        then();
    });
}

void FeedLoader::logDropped(const QList<FeedRequest> &step, qsizetype dropped)
{
    if (dropped <= 0 || !m_logger)
        return;
    m_logger(QStringLiteral("Feed answer %1: dropped %2 records beyond what a page holds")
                 .arg(step.isEmpty() ? QString() : step.first().cacheKey)
                 .arg(dropped));
}

// The step must not be empty: done is called only by a request that ends. runStep() handles empty
// steps before they get here.
void FeedLoader::exchange(const QList<FeedRequest> &step, Replies done)
{
    struct Pending
    {
        QList<FeedReply> replies;
        qsizetype outstanding = 0;
        Replies done;
    };
    auto pending = std::make_shared<Pending>();
    pending->replies.resize(step.size());
    // The full count is set before the first load starts, so an early end cannot bring it to zero
    // while requests are still to be sent.
    pending->outstanding = step.size();
    pending->done = std::move(done);
    // All at once, not in turns: a service that stalls times out beside the others.
    for (qsizetype i = 0; i < step.size(); ++i) {
        ++m_requests;
        // The cache key names the load in diagnostics: it never holds a key of the application.
        auto *item
            = new LoaderItem(LoaderItem::Kind::Text, step.at(i).url, step.at(i).cacheKey, this);
        if (m_timeoutMs > 0)
            item->setTimeout(m_timeoutMs);
        item->setMaxBytes(m_maxAnswerBytes);
        item->setBearerToken(step.at(i).bearerToken);
        auto finish = [this, pending, i](LoaderItem *ended) {
            // Each item may count down only once, so no further signal from it may reach this
            // handler.
            disconnect(ended, nullptr, this, nullptr);
            // Deferred, because the item is still emitting the signal that led here and is read
            // below.
            ended->deleteLater();
            FeedReply &reply = pending->replies[i];
            reply.status = ended->httpStatus();
            if (ended->isLoaded()) {
                reply.body = ended->content();
            } else if (ended->oversize() > 0) {
                // Refused: as if the service never answered, and nothing of it is kept.
                reply.status = 0;
                if (m_logger)
                    m_logger(QStringLiteral("Feed answer %1 refused: %2")
                                 .arg(ended->name(), ended->errorString()));
            } else {
                qCDebug(lcFeeds) << "no content for" << ended->name() << ended->errorString();
            }
            // With three requests the count goes 2, 1, 0, and the last to end hands over the
            // replies, whichever it is.
            if (--pending->outstanding == 0)
                pending->done(std::move(pending->replies));
        };
        connect(item, &LoaderItem::completed, this, finish);
        connect(item, &LoaderItem::failed, this, finish);
        item->load(m_network);
    }
}
