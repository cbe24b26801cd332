#pragma once

#include "model/FeedLoader.h"
#include "model/services/FeedService.h"
#include "model/services/PostRecord.h"

#include <QList>
#include <QObject>
#include <QString>

class Tweet;

// The posts of one timeline: taken from the feed cache or fetched through its services once per
// run, then kept. The posts of several services are shown newest first.
class Timeline : public QObject
{
    Q_OBJECT

public:
    // query: what the entries ask for, as the module wrote it; a null service gives no posts.
    Timeline(QString query, QList<FeedServicePtr<PostRecord>> services, FeedLoader *feeds,
             QObject *parent = nullptr);
    Timeline(QString query, FeedServicePtr<PostRecord> service, FeedLoader *feeds,
             QObject *parent = nullptr);

    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] const QList<Tweet *> &tweets() const { return m_tweets; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Why the last load gave no posts: the failure of its first service when all failed.
    [[nodiscard]] std::optional<FeedFailure> failure() const { return m_failure; }

    // Makes the tweets available, then completed() goes out; within the call when they are
    // held already, later otherwise (a stored answer is read off the application thread). A
    // load while a request runs waits for it.
    void load();
    // Takes the posts as the tweets and announces completion.
    void setPosts(const QList<PostRecord> &posts);

Q_SIGNALS:
    void completed();

private:
    void onOutcomes();

    QString m_query;
    QList<FeedServicePtr<PostRecord>> m_services;
    QList<std::optional<FeedLoader::Outcome<PostRecord>>> m_outcomes;
    FeedLoader *m_feeds = nullptr;
    QList<Tweet *> m_tweets;
    std::optional<FeedFailure> m_failure;
    bool m_loading = false;
};
