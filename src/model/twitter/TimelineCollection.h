#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class FeedLoader;
class Timeline;

// The status, mentions and hashtag timelines of the twitter module, each made on first use and
// kept for the run.
class TimelineCollection
{
public:
    // twitterModule is read when a timeline is made.
    TimelineCollection(std::function<QVariantMap()> twitterModule, FeedLoader *feeds,
                       QString searchHost);
    ~TimelineCollection();
    TimelineCollection(const TimelineCollection &) = delete;
    TimelineCollection &operator=(const TimelineCollection &) = delete;

    // from:a OR from:b for the statusAccounts a and b.
    Timeline *statusTimeline();
    // @a OR @b for the mentionAccounts a and b.
    Timeline *mentionsTimeline();
    // The query is the text as passed (hashtags carry their "#").
    Timeline *getHashtagsTimeline(const QString &tag);

    // The query of the module's account list, each name with the prefix.
    [[nodiscard]] static QString accountQuery(const QVariantList &accounts, const QString &prefix);

private:
    std::unique_ptr<Timeline> make(const QString &query) const;

    std::function<QVariantMap()> m_twitterModule;
    FeedLoader *m_feeds = nullptr;
    QString m_searchHost;
    std::unique_ptr<Timeline> m_status;
    std::unique_ptr<Timeline> m_mentions;
    QHash<QString, std::shared_ptr<Timeline>> m_hashtags;
};
