#pragma once

#include "model/services/FeedService.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

class DBProxy;
class LoaderQueue;

// Runs the outside services: each step's answers are looked up in the feed cache first and
// fetched otherwise; the answers of a step the service could read are stored for the day. The
// pictures the records name load through the store's picture queue, handed on to the feeds'
// models.
class FeedLoader : public QObject
{
    Q_OBJECT

public:
    // Feed requests and picture loads in flight at once.
    static constexpr int FEED_CONNECTIONS = 6;
    // Steps of one run at most (an account lookup, then its posts, is two).
    static constexpr int MAX_STEPS = 4;

    template<class Record>
    using Outcome = std::variant<QList<Record>, FeedFailure>;

    FeedLoader(DBProxy *db, LoaderQueue *pictures, int timeoutMs, QObject *parent = nullptr);
    ~FeedLoader() override;

    [[nodiscard]] DBProxy *db() const { return m_db; }
    // The stored answer, or nothing.
    [[nodiscard]] std::optional<QByteArray> cached(const QString &key) const;
    // Requests sent since construction (cache hits send none).
    [[nodiscard]] int requestsSent() const { return m_requests; }

    [[nodiscard]] LoaderQueue *pictures() const { return m_pictures; }

    // Runs the service to its records or its failure. done runs within the call when every
    // step's answers are in the feed cache, later from the event loop otherwise, and not at all
    // once context is gone.
    template<class Record>
    void run(FeedServicePtr<Record> service, const QObject *context,
             std::function<void(Outcome<Record>)> done)
    {
        const QList<FeedRequest> first = service->requests();
        runStep<Record>(std::move(service), first, 1, QPointer<const QObject>(context),
                        std::move(done));
    }

private:
    using Replies = std::function<void(QList<FeedReply>)>;

    // The stored answers of every request of the step, or nothing when one is missing.
    [[nodiscard]] std::optional<QList<FeedReply>> cachedStep(const QList<FeedRequest> &step) const;
    // GETs every request of the step; done runs once all have ended, replies in step order.
    void exchange(const QList<FeedRequest> &step, Replies done);
    void store(const QList<FeedRequest> &step, const QList<FeedReply> &replies);

    template<class Record>
    void runStep(FeedServicePtr<Record> service, const QList<FeedRequest> &step, int number,
                 QPointer<const QObject> context, std::function<void(Outcome<Record>)> done)
    {
        if (step.isEmpty() || number > MAX_STEPS) {
            const FeedStep<Record> read = service->read(step, {});
            done(std::holds_alternative<QList<Record>>(read)
                     ? Outcome<Record>(std::get<QList<Record>>(read))
                     : Outcome<Record>(FeedFailure::Unsupported));
            return;
        }
        if (const auto replies = cachedStep(step)) {
            FeedStep<Record> read = service->read(step, *replies);
            if (!std::holds_alternative<FeedFailure>(read)) {
                advance<Record>(std::move(service), std::move(read), number, context,
                                std::move(done));
                return;
            }
        }
        exchange(step,
                 [this, service, step, number, context,
                  done = std::move(done)](QList<FeedReply> replies) mutable {
                     if (!context)
                         return;
                     FeedStep<Record> read = service->read(step, replies);
                     if (!std::holds_alternative<FeedFailure>(read))
                         store(step, replies);
                     advance<Record>(std::move(service), std::move(read), number, context,
                                     std::move(done));
                 });
    }

    template<class Record>
    void advance(FeedServicePtr<Record> service, FeedStep<Record> read, int number,
                 QPointer<const QObject> context, std::function<void(Outcome<Record>)> done)
    {
        if (auto *records = std::get_if<QList<Record>>(&read))
            done(std::move(*records));
        else if (auto *next = std::get_if<QList<FeedRequest>>(&read))
            runStep<Record>(std::move(service), *next, number + 1, context, std::move(done));
        else
            done(std::get<FeedFailure>(read));
    }

    DBProxy *m_db = nullptr;
    LoaderQueue *m_feeds = nullptr;
    LoaderQueue *m_pictures = nullptr;
    int m_timeoutMs = 0;
    int m_requests = 0;
};
