#include "model/FeedLoader.h"

#include "model/DBProxy.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcFeeds, "velmora.feeds", QtInfoMsg)

FeedLoader::FeedLoader(DBProxy *db, LoaderQueue *pictures, int timeoutMs, QObject *parent)
    : QObject(parent), m_db(db), m_pictures(pictures), m_timeoutMs(timeoutMs)
{
    m_feeds = new LoaderQueue(QStringLiteral("feedQueue"), FEED_CONNECTIONS, nullptr, this);
}

FeedLoader::~FeedLoader() = default;

std::optional<QByteArray> FeedLoader::cached(const QString &key) const
{
    if (!m_db || key.isEmpty())
        return std::nullopt;
    const QString body = m_db->get(key);
    if (body.isNull())
        return std::nullopt;
    return body.toUtf8();
}

std::optional<QList<FeedReply>> FeedLoader::cachedStep(const QList<FeedRequest> &step) const
{
    QList<FeedReply> replies;
    for (const FeedRequest &request : step) {
        std::optional<QByteArray> body = cached(request.cacheKey);
        if (!body)
            return std::nullopt;
        replies.append(FeedReply {std::move(body), 200, true});
    }
    return replies;
}

void FeedLoader::store(const QList<FeedRequest> &step, const QList<FeedReply> &replies)
{
    if (!m_db)
        return;
    for (qsizetype i = 0; i < step.size() && i < replies.size(); ++i) {
        const FeedReply &reply = replies.at(i);
        if (reply.body && !reply.cached && !step.at(i).cacheKey.isEmpty())
            m_db->set(step.at(i).cacheKey, QString::fromUtf8(*reply.body), true);
    }
}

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
    pending->outstanding = step.size();
    pending->done = std::move(done);
    for (qsizetype i = 0; i < step.size(); ++i) {
        ++m_requests;
        // The cache key names the load in diagnostics: it never holds a key of the application.
        auto *item = new LoaderItem(LoaderItem::Kind::Text, step.at(i).url, step.at(i).cacheKey);
        if (m_timeoutMs > 0)
            item->setTimeout(m_timeoutMs);
        m_feeds->append(item);
        auto finish = [this, pending, i](LoaderItem *ended) {
            disconnect(ended, nullptr, this, nullptr);
            m_feeds->release(ended);
            ended->deleteLater();
            FeedReply &reply = pending->replies[i];
            reply.status = ended->httpStatus();
            if (ended->isLoaded())
                reply.body = ended->content();
            else
                qCDebug(lcFeeds) << "no content for" << ended->name() << ended->errorString();
            if (--pending->outstanding == 0)
                pending->done(std::move(pending->replies));
        };
        connect(item, &LoaderItem::completed, this, finish);
        connect(item, &LoaderItem::failed, this, finish);
    }
    m_feeds->start();
}
