#pragma once

#include "model/services/FeedService.h"
#include "model/services/PostRecord.h"

#include <QList>
#include <QObject>
#include <QString>

class FeedLoader;
class Tweet;

// The posts of one timeline entry: taken from the feed cache or fetched through its service
// once per run, then kept.
class Timeline : public QObject
{
    Q_OBJECT

public:
    // query: what the entry asks for, as the module wrote it.
    Timeline(QString query, FeedServicePtr<PostRecord> service, FeedLoader *feeds,
             QObject *parent = nullptr);

    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] const QList<Tweet *> &tweets() const { return m_tweets; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Why the last load gave no posts.
    [[nodiscard]] std::optional<FeedFailure> failure() const { return m_failure; }

    // Makes the tweets available, then completed() goes out; within the call when they are
    // held already or stored in the feed cache. A load while a request runs waits for it.
    void load();
    // Takes the posts as the tweets and announces completion.
    void setPosts(const QList<PostRecord> &posts);

Q_SIGNALS:
    void completed();

private:
    QString m_query;
    FeedServicePtr<PostRecord> m_service;
    FeedLoader *m_feeds = nullptr;
    QList<Tweet *> m_tweets;
    std::optional<FeedFailure> m_failure;
    bool m_loading = false;
};
