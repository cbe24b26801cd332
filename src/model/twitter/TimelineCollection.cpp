/*
 * Turns the twitter module's settings into timelines and keeps them by their type text. timeline()
 * looks in m_timelines and calls make() on a miss; make() chooses the services for an account
 * list, a matching hashtag entry or a plain search. The module is read only at that moment, so a
 * later change to it does not reach a timeline already made.
 */
#include "model/twitter/TimelineCollection.h"

#include "model/services/twitter/TwitterSearchService.h"
#include "model/twitter/Timeline.h"

#include <QStringList>

namespace {

const QStringList kAccountKeys {QStringLiteral("account")};
const QStringList kTagKeys {QStringLiteral("tag")};

} // namespace

TimelineCollection::TimelineCollection(std::function<QVariantMap()> twitterModule,
                                       FeedLoader *feeds, ServiceHosts hosts,
                                       ServiceDirectory::Log log)
    : m_twitterModule(std::move(twitterModule)),
      m_feeds(feeds),
      m_directory(std::move(hosts), std::move(log))
{
}

TimelineCollection::~TimelineCollection() = default;

QString TimelineCollection::accountQuery(const QVariantList &accounts, const QString &prefix)
{
    QStringList pieces;
    for (const QVariant &account : accounts) {
        // Map entries are left to make(). With the prefix "from:", the list "a", a map, "b" gives
        // "from:a OR from:b"; a list of maps alone gives an empty query.
        if (account.typeId() != QMetaType::QVariantMap)
            pieces.append(prefix + account.toString());
    }
    return pieces.join(QStringLiteral(" OR "));
}

QString TimelineCollection::hashtagLabel(const QVariant &entry)
{
    return ServiceEntry::label(entry, kTagKeys, QStringLiteral("#"));
}

std::unique_ptr<Timeline> TimelineCollection::make(const QString &type) const
{
    const ServiceHosts &hosts = m_directory.hosts();
    const auto search = [&hosts](const QString &query) {
        return std::make_shared<TwitterSearchService>(hosts.twitterSearchHost, hosts.twitterWebHost,
                                                      query);
    };
    if (type == STATUS || type == MENTIONS) {
        const QVariantList accounts = m_twitterModule().value(type).toList();
        const QString query = accountQuery(
            accounts, type == STATUS ? QStringLiteral("from:") : QStringLiteral("@"));
        QList<FeedServicePtr<PostRecord>> services;
        // A list holding only map entries has an empty query and gets no search, while an empty
        // list still gets one, with the empty query.
        if (!query.isEmpty() || accounts.isEmpty())
            services.append(search(query));
        // Mentions need a search of the service, which the live services give only with an
        // account: their entries count there as none.
        if (type == STATUS) {
            for (const QVariant &account : accounts) {
                // A map that read() turns down adds no service, and accountQuery() has left it out
                // as well.
                if (const auto entry = ServiceEntry::read(account, kAccountKeys))
                    services.append(m_directory.accountPosts(*entry));
            }
        }
        return std::make_unique<Timeline>(query, services, m_feeds);
    }
    for (const QVariant &tag : m_twitterModule().value(QStringLiteral("hashtags")).toList()) {
        const auto entry = ServiceEntry::read(tag, kTagKeys);
        // The label is compared because it is what callers pass as type; the service gets the
        // entry itself. Of entries with the same label, the first wins.
        if (entry && hashtagLabel(tag) == type)
            return std::make_unique<Timeline>(entry->value, m_directory.hashtagPosts(*entry),
                                              m_feeds);
    }
    // Reached for a type that no readable hashtag entry matches.
    return std::make_unique<Timeline>(type, search(type), m_feeds);
}

Timeline *TimelineCollection::timeline(const QString &type)
{
    auto it = m_timelines.find(type);
    if (it == m_timelines.end())
        it = m_timelines.insert(type, std::shared_ptr<Timeline>(make(type)));
    // The hash owns the timeline and drops none, so the pointer holds for as long as the
    // collection lives.
    return it->get();
}
