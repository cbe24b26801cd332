#pragma once

#include <QList>
#include <QObject>
#include <QString>

class FeedLoader;
class Tweet;

// The tweets of one search query: taken from the feed cache or fetched once per run, then kept.
class Timeline : public QObject
{
    Q_OBJECT

public:
    Timeline(QString query, FeedLoader *feeds, QString searchHost, QObject *parent = nullptr);

    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] const QList<Tweet *> &tweets() const { return m_tweets; }
    [[nodiscard]] bool isLoading() const { return m_loading; }

    // Makes the tweets available, then completed() goes out; within the call when they are
    // held already or stored in the feed cache. A load while a request runs waits for it.
    void load();
    // Turns an answer into tweets and announces completion.
    void parseData(const QByteArray &body);

Q_SIGNALS:
    void completed();

private:
    QString m_query;
    FeedLoader *m_feeds = nullptr;
    QString m_searchHost;
    QList<Tweet *> m_tweets;
    bool m_loading = false;
};
