#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class DBProxy;
class LoaderQueue;

// The network side of the outside services: answers are looked up in the feed cache first and
// fetched otherwise; an answer the service's reader accepts is stored for the day. The pictures
// the answers name load through the store's picture queue, handed on to the feeds' models.
class FeedLoader : public QObject
{
    Q_OBJECT

public:
    // Feed requests and picture loads in flight at once.
    static constexpr int FEED_CONNECTIONS = 6;

    // Tells whether an answer body is content (true) or an error answer or garbage (false).
    using Accept = std::function<bool(const QByteArray &body)>;
    // The accepted body; nothing when the request failed or the answer was refused.
    using Done = std::function<void(std::optional<QByteArray> body)>;

    FeedLoader(DBProxy *db, LoaderQueue *pictures, int timeoutMs, QObject *parent = nullptr);
    ~FeedLoader() override;

    [[nodiscard]] DBProxy *db() const { return m_db; }
    // The stored answer, or nothing.
    [[nodiscard]] std::optional<QByteArray> cached(const QString &key) const;
    // GETs url. done runs later from the event loop, unless context is gone by then.
    void fetch(const QUrl &url, const QString &key, Accept accept, const QObject *context,
               Done done);
    // Requests sent since construction (cache hits send none).
    [[nodiscard]] int requestsSent() const { return m_requests; }

    [[nodiscard]] LoaderQueue *pictures() const { return m_pictures; }

private:
    DBProxy *m_db = nullptr;
    LoaderQueue *m_feeds = nullptr;
    LoaderQueue *m_pictures = nullptr;
    int m_timeoutMs = 0;
    int m_requests = 0;
};
