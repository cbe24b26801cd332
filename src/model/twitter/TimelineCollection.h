#pragma once

#include "model/services/ServiceHosts.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class FeedLoader;
class Timeline;

// The timelines of the twitter module: the status and mentions timelines of its account lists
// and one per hashtag entry, each made on first use and kept for the run.
class TimelineCollection
{
public:
    // The two timelines of the account lists; any other type is a hashtag entry's text.
    static inline const QString STATUS = QStringLiteral("statusAccounts");
    static inline const QString MENTIONS = QStringLiteral("mentionAccounts");

    // twitterModule is read when a timeline is made.
    TimelineCollection(std::function<QVariantMap()> twitterModule, FeedLoader *feeds,
                       ServiceHosts hosts);
    ~TimelineCollection();
    TimelineCollection(const TimelineCollection &) = delete;
    TimelineCollection &operator=(const TimelineCollection &) = delete;

    // STATUS: from:a OR from:b for the statusAccounts a and b; MENTIONS: @a OR @b for the
    // mentionAccounts; anything else: the hashtag as passed (it carries its "#"). The same type
    // gives the same timeline.
    Timeline *timeline(const QString &type);

    // The query of the module's account list, each name with the prefix.
    [[nodiscard]] static QString accountQuery(const QVariantList &accounts, const QString &prefix);

private:
    [[nodiscard]] std::unique_ptr<Timeline> make(const QString &type) const;

    std::function<QVariantMap()> m_twitterModule;
    FeedLoader *m_feeds = nullptr;
    ServiceHosts m_hosts;
    QHash<QString, std::shared_ptr<Timeline>> m_timelines;
};
