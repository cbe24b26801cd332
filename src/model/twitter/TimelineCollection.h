#pragma once

#include "model/services/ServiceDirectory.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class FeedLoader;
class Timeline;

// The timelines of the twitter module: the status and mentions timelines of its account lists
// and one per hashtag entry, each made on first use and kept for the run. A plain account or
// hashtag is one of the search service; an entry that names its service is one of that service
// ({"service": "mastodon", "account": "name"}, {"service": "mastodon", "tag": "name"}).
class TimelineCollection
{
public:
    // The two timelines of the account lists; any other type is a hashtag entry's text.
    static inline const QString STATUS = QStringLiteral("statusAccounts");
    static inline const QString MENTIONS = QStringLiteral("mentionAccounts");

    // twitterModule is read when a timeline is made.
    TimelineCollection(std::function<QVariantMap()> twitterModule, FeedLoader *feeds,
                       ServiceHosts hosts, ServiceDirectory::Log log = {});
    ~TimelineCollection();
    TimelineCollection(const TimelineCollection &) = delete;
    TimelineCollection &operator=(const TimelineCollection &) = delete;

    // STATUS: from:a OR from:b for the plain statusAccounts a and b, beside the posts of each
    // entry that names its service; MENTIONS: @a OR @b for the mentionAccounts; anything else:
    // the hashtag entry of that label, or a search for the text as passed (it carries its "#").
    // The same type gives the same timeline.
    Timeline *timeline(const QString &type);

    // The query of the plain names of the module's account list, each with the prefix.
    [[nodiscard]] static QString accountQuery(const QVariantList &accounts, const QString &prefix);
    // What the page shows for a hashtag entry.
    [[nodiscard]] static QString hashtagLabel(const QVariant &entry);

private:
    [[nodiscard]] std::unique_ptr<Timeline> make(const QString &type) const;

    std::function<QVariantMap()> m_twitterModule;
    FeedLoader *m_feeds = nullptr;
    ServiceDirectory m_directory;
    QHash<QString, std::shared_ptr<Timeline>> m_timelines;
};
