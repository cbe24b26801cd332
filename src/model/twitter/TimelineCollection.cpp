/*
 * Makes timelines on demand and keeps them, so that callers asking for the same one share its
 * tweets and its running request. The status and mentions queries are joined from the module's
 * account lists, while a hashtag is used as it stands. The returned pointers stay owned by the
 * collection and must not be deleted.
 */
#include "model/twitter/TimelineCollection.h"

#include "model/twitter/Timeline.h"

#include <QStringList>

TimelineCollection::TimelineCollection(std::function<QVariantMap()> twitterModule,
                                       FeedLoader *feeds, QString searchHost)
    : m_twitterModule(std::move(twitterModule)), m_feeds(feeds), m_searchHost(std::move(searchHost))
{
}

// Defined here, where Timeline is a complete type, as unique_ptr needs that to delete one.
TimelineCollection::~TimelineCollection() = default;

QString TimelineCollection::accountQuery(const QVariantList &accounts, const QString &prefix)
{
    QStringList pieces;
    // One account gives a query without OR, and an empty list gives an empty query.
    for (const QVariant &account : accounts)
        pieces.append(prefix + account.toString());
    return pieces.join(QStringLiteral(" OR "));
}

std::unique_ptr<Timeline> TimelineCollection::make(const QString &query) const
{
    return std::make_unique<Timeline>(query, m_feeds, m_searchHost);
}

Timeline *TimelineCollection::statusTimeline()
{
    // The account list is read just this once: a module that changes later does not alter the
    // query.
    if (!m_status)
        m_status
            = make(accountQuery(m_twitterModule().value(QStringLiteral("statusAccounts")).toList(),
                                QStringLiteral("from:")));
    return m_status.get();
}

Timeline *TimelineCollection::mentionsTimeline()
{
    if (!m_mentions)
        m_mentions
            = make(accountQuery(m_twitterModule().value(QStringLiteral("mentionAccounts")).toList(),
                                QStringLiteral("@")));
    return m_mentions.get();
}

Timeline *TimelineCollection::getHashtagsTimeline(const QString &tag)
{
    // Tags are matched as exact text, so "#Live" and "#live" get a timeline each.
    auto it = m_hashtags.find(tag);
    if (it == m_hashtags.end())
        it = m_hashtags.insert(tag, std::shared_ptr<Timeline>(make(tag)));
    return it->get();
}
