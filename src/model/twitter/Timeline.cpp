#include "model/twitter/Timeline.h"

#include "model/FeedLoader.h"
#include "model/twitter/Tweet.h"
#include "model/twitter/TwitterSearchReader.h"
#include "model/twitter/TwitterSearchRequest.h"

Timeline::Timeline(QString query, FeedLoader *feeds, QString searchHost, QObject *parent)
    : QObject(parent),
      m_query(std::move(query)),
      m_feeds(feeds),
      m_searchHost(std::move(searchHost))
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
    const QString key = TwitterSearchRequest::cacheKey(m_query);
    if (const auto body = m_feeds->cached(key); body && TwitterSearchReader::results(*body)) {
        parseData(*body);
        return;
    }
    m_loading = true;
    m_feeds->fetch(
        TwitterSearchRequest::url(m_searchHost, m_query), key,
        [](const QByteArray &answer) { return TwitterSearchReader::results(answer).has_value(); },
        this,
        [this](std::optional<QByteArray> answer) {
            m_loading = false;
            // A failed request or an error answer ends without tweets; the next load asks again.
            parseData(answer.value_or(QByteArray()));
        });
}

void Timeline::parseData(const QByteArray &body)
{
    const QVariantList results = TwitterSearchReader::results(body).value_or(QVariantList());
    for (const QVariant &result : results)
        m_tweets.append(new Tweet(result.toMap(), this));
    Q_EMIT completed();
}
