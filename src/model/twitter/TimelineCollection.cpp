#include "model/twitter/TimelineCollection.h"

#include "model/services/twitter/TwitterSearchService.h"
#include "model/twitter/Timeline.h"

#include <QStringList>

TimelineCollection::TimelineCollection(std::function<QVariantMap()> twitterModule,
                                       FeedLoader *feeds, ServiceHosts hosts)
    : m_twitterModule(std::move(twitterModule)), m_feeds(feeds), m_hosts(std::move(hosts))
{
}

TimelineCollection::~TimelineCollection() = default;

QString TimelineCollection::accountQuery(const QVariantList &accounts, const QString &prefix)
{
    QStringList pieces;
    for (const QVariant &account : accounts)
        pieces.append(prefix + account.toString());
    return pieces.join(QStringLiteral(" OR "));
}

std::unique_ptr<Timeline> TimelineCollection::make(const QString &type) const
{
    QString query = type;
    if (type == STATUS || type == MENTIONS)
        query = accountQuery(m_twitterModule().value(type).toList(),
                             type == STATUS ? QStringLiteral("from:") : QStringLiteral("@"));
    return std::make_unique<Timeline>(
        query,
        std::make_shared<TwitterSearchService>(m_hosts.twitterSearch, m_hosts.twitterWeb, query),
        m_feeds);
}

Timeline *TimelineCollection::timeline(const QString &type)
{
    auto it = m_timelines.find(type);
    if (it == m_timelines.end())
        it = m_timelines.insert(type, std::shared_ptr<Timeline>(make(type)));
    return it->get();
}
