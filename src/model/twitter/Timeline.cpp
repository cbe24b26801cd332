/*
 * Merges the answers of several feed services into one list of tweets. load() gives each service a
 * slot in m_outcomes; each answer fills its own slot and calls onOutcomes(), and the call that
 * finds every slot filled hands the posts to setPosts(). completed() goes out after a failure too,
 * so a listener has to look at failure() to tell the two apart.
 */
#include "model/twitter/Timeline.h"

#include "model/twitter/Tweet.h"
#include "model/twitter/TwitterUtils.h"

#include <algorithm>

Timeline::Timeline(QString query, QList<FeedServicePtr<PostRecord>> services, FeedLoader *feeds,
                   QObject *parent)
    : QObject(parent), m_query(std::move(query)), m_services(std::move(services)), m_feeds(feeds)
{
}

Timeline::Timeline(QString query, FeedServicePtr<PostRecord> service, FeedLoader *feeds,
                   QObject *parent)
    : Timeline(std::move(query), QList<FeedServicePtr<PostRecord>> {std::move(service)}, feeds,
               parent)
{
}

void Timeline::load()
{
    // An answer without posts leaves the list empty as well, so the next load() asks the services
    // again.
    if (!m_tweets.isEmpty()) {
        Q_EMIT completed();
        return;
    }
    if (m_loading)
        return;
    m_loading = true;
    // One more than the services until all have started: answers from the cache end at once.
    m_outcomes = QList<std::optional<FeedLoader::Outcome<PostRecord>>>(m_services.size() + 1);
    for (qsizetype i = 0; i < m_services.size(); ++i) {
        if (!m_services.at(i)) {
            m_outcomes[i] = FeedFailure::Unsupported;
            continue;
        }
        m_feeds->run<PostRecord>(m_services.at(i), this,
                                 [this, i](FeedLoader::Outcome<PostRecord> outcome) {
                                     m_outcomes[i] = std::move(outcome);
                                     onOutcomes();
                                 });
    }
    // onOutcomes() reads only the service slots, so this empty list adds no posts. The direct call
    // also ends a load whose services are all null or that has none, where no callback would come.
    m_outcomes.last() = QList<PostRecord>();
    onOutcomes();
}

void Timeline::onOutcomes()
{
    if (!m_loading || std::any_of(m_outcomes.cbegin(), m_outcomes.cend(), [](const auto &outcome) {
            return !outcome.has_value();
        }))
        return;
    m_loading = false;
    QList<PostRecord> posts;
    int served = 0;
    m_failure.reset();
    for (qsizetype i = 0; i < m_services.size(); ++i) {
        const auto &outcome = *m_outcomes.at(i);
        if (const auto *records = std::get_if<QList<PostRecord>>(&outcome)) {
            posts += *records;
            ++served;
        } else if (!m_failure) {
            // The slots are read in service order, so the failure kept is that of the first failed
            // service, not of the first to answer.
            m_failure = std::get<FeedFailure>(outcome);
        }
    }
    // One answer is enough: a failure beside a list of posts gives served = 1 and no failure.
    if (served > 0)
        m_failure.reset();
    // The posts of a single service keep the order it gave them. In a merge, equal dates stay in
    // service order.
    if (served > 1) {
        std::stable_sort(posts.begin(), posts.end(), [](const PostRecord &a, const PostRecord &b) {
            return TwitterUtils::parseDate(a.createdAt) > TwitterUtils::parseDate(b.createdAt);
        });
    }
    // A failure ends without tweets; the next load asks again.
    setPosts(posts);
}

void Timeline::setPosts(const QList<PostRecord> &posts)
{
    // Appends without clearing; load() returns early while tweets are held, so it adds no second
    // batch. The timeline is the parent of its tweets, which live as long as it does.
    for (const PostRecord &post : posts)
        m_tweets.append(new Tweet(post, this));
    Q_EMIT completed();
}
