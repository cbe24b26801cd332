#include "model/twitter/Timeline.h"

#include "model/FeedLoader.h"
#include "model/twitter/Tweet.h"

Timeline::Timeline(QString query, FeedServicePtr<PostRecord> service, FeedLoader *feeds,
                   QObject *parent)
    : QObject(parent), m_query(std::move(query)), m_service(std::move(service)), m_feeds(feeds)
{
}

void Timeline::load()
{
    if (!m_tweets.isEmpty()) {
        Q_EMIT completed();
        return;
    }
    if (m_loading)
        return;
    m_loading = true;
    m_feeds->run<PostRecord>(m_service, this, [this](FeedLoader::Outcome<PostRecord> outcome) {
        m_loading = false;
        // A failure ends without tweets; the next load asks again.
        if (const auto *failure = std::get_if<FeedFailure>(&outcome)) {
            m_failure = *failure;
            setPosts({});
            return;
        }
        m_failure.reset();
        setPosts(std::get<QList<PostRecord>>(outcome));
    });
}

void Timeline::setPosts(const QList<PostRecord> &posts)
{
    for (const PostRecord &post : posts)
        m_tweets.append(new Tweet(post, m_feeds ? m_feeds->pictures() : nullptr, this));
    Q_EMIT completed();
}
