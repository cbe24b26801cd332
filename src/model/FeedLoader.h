#pragma once

#include "model/services/FeedService.h"
#include "platform/WorkerTask.h"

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
class QNetworkAccessManager;

// Runs the outside services: each step's answers are looked up in the feed cache first and
// fetched otherwise; the answers of a step the service could read are stored for the day. The
// pictures the records name load through the store's picture queue, handed on to the feeds'
// models.
//
// No answer can hurt: an answer is refused while it streams in once it runs past the limit
// (logged once with its size) and never stored; stored answers are read back, and every answer
// is read into records, on worker threads; a run keeps at most Record::MAX_PER_ANSWER records
// (the rest dropped with one log line); the requests of a step go out together, each under its
// own timeout, so one stalled service holds up nothing but its own answers.
class FeedLoader : public QObject
{
    Q_OBJECT

public:
    // Steps of one run at most (an account lookup, then its posts, is two).
    static constexpr int MAX_STEPS = 4;
    // 4 MiB: a page of any service's answer many times over.
    static constexpr qint64 DEFAULT_MAX_ANSWER_BYTES = 4LL << 20;

    template<class Record>
    using Outcome = std::variant<QList<Record>, FeedFailure>;
    using Logger = std::function<void(const QString &)>;

    FeedLoader(DBProxy *db, LoaderQueue *pictures, int timeoutMs, QObject *parent = nullptr);
    ~FeedLoader() override;

    [[nodiscard]] DBProxy *db() const { return m_db; }
    // Requests sent since construction (cache hits send none).
    [[nodiscard]] int requestsSent() const { return m_requests; }
    // Answers larger than this many bytes are refused (0: no limit).
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }
    [[nodiscard]] qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }
    // Where refused answers and dropped records are told.
    void setLogger(Logger logger) { m_logger = std::move(logger); }

    [[nodiscard]] LoaderQueue *pictures() const { return m_pictures; }

    // Runs the service to its records or its failure. done runs later from the event loop, and
    // not at all once context is gone.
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
    template<class Record>
    struct Read
    {
        FeedStep<Record> step;
        qsizetype dropped = 0; // records past Record::MAX_PER_ANSWER
    };

    // The stored answers of every request of the step, or nothing when one is missing; done
    // runs on this thread.
    void cachedStep(const QList<FeedRequest> &step,
                    std::function<void(std::optional<QList<FeedReply>>)> done);
    // GETs every request of the step at once; done runs once all have ended, replies in step
    // order.
    void exchange(const QList<FeedRequest> &step, Replies done);
    // Stores the answers fetched (off this thread); then runs once they are written.
    void store(const QList<FeedRequest> &step, const QList<FeedReply> &replies,
               std::function<void()> then);
    void logDropped(const QList<FeedRequest> &step, qsizetype dropped);

    // The service's reading of the replies on a worker, handed to then on this thread.
    template<class Record>
    void readLater(FeedServicePtr<Record> service, const QList<FeedRequest> &step,
                   QList<FeedReply> replies, std::function<void(Read<Record>)> then)
    {
        WorkerTask::runThen<Read<Record>>(
            this,
            [service, step, replies = std::move(replies)] {
                Read<Record> read {service->read(step, replies)};
                if (auto *records = std::get_if<QList<Record>>(&read.step))
                    read.dropped = capped(*records);
                return read;
            },
            std::move(then));
    }

    // Keeps the first MAX_PER_ANSWER records (and of an album's photos); how many went.
    template<class Record>
    static qsizetype capped(QList<Record> &records)
    {
        qsizetype dropped = 0;
        if (records.size() > Record::MAX_PER_ANSWER) {
            dropped = records.size() - Record::MAX_PER_ANSWER;
            records.resize(Record::MAX_PER_ANSWER);
        }
        if constexpr (requires(Record r) { r.photos; }) {
            for (Record &record : records)
                dropped += capped(record.photos);
        }
        return dropped;
    }

    template<class Record>
    void runStep(FeedServicePtr<Record> service, const QList<FeedRequest> &step, int number,
                 QPointer<const QObject> context, std::function<void(Outcome<Record>)> done)
    {
        if (step.isEmpty() || number > MAX_STEPS) {
            const FeedStep<Record> read = service->read(step, {});
            Outcome<Record> outcome = std::holds_alternative<QList<Record>>(read)
                ? Outcome<Record>(std::get<QList<Record>>(read))
                : Outcome<Record>(FeedFailure::Unsupported);
            // Later, as every other outcome.
            QMetaObject::invokeMethod(
                this,
                [context, done = std::move(done), outcome = std::move(outcome)]() mutable {
                    if (context)
                        done(std::move(outcome));
                },
                Qt::QueuedConnection);
            return;
        }
        cachedStep(step, [=, this](std::optional<QList<FeedReply>> stored) mutable {
            if (!context)
                return;
            if (stored) {
                readLater<Record>(service, step, std::move(*stored), [=, this](Read<Record> read) {
                    if (!context)
                        return;
                    if (!std::holds_alternative<FeedFailure>(read.step)) {
                        logDropped(step, read.dropped);
                        advance<Record>(service, std::move(read.step), number, context, done);
                        return;
                    }
                    fetchStep<Record>(service, step, number, context, done);
                });
                return;
            }
            fetchStep<Record>(service, step, number, context, done);
        });
    }

    template<class Record>
    void fetchStep(FeedServicePtr<Record> service, const QList<FeedRequest> &step, int number,
                   QPointer<const QObject> context, std::function<void(Outcome<Record>)> done)
    {
        exchange(step, [=, this](QList<FeedReply> replies) {
            if (!context)
                return;
            readLater<Record>(service, step, replies, [=, this](Read<Record> read) mutable {
                if (!context)
                    return;
                logDropped(step, read.dropped);
                if (std::holds_alternative<FeedFailure>(read.step)) {
                    advance<Record>(service, std::move(read.step), number, context, done);
                    return;
                }
                // The next step's cache lookup is asked for before this step's write, so that
                // it runs first on the cache's one worker and the next requests wait for no
                // write. Records go out once their answers are written: a caller then finds
                // them in the cache.
                if (std::holds_alternative<QList<FeedRequest>>(read.step)) {
                    advance<Record>(service, std::move(read.step), number, context, done);
                    store(step, replies, [] {});
                    return;
                }
                auto result = std::make_shared<FeedStep<Record>>(std::move(read.step));
                store(step, replies, [=, this] {
                    if (context)
                        advance<Record>(service, std::move(*result), number, context, done);
                });
            });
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
    QNetworkAccessManager *m_network = nullptr;
    LoaderQueue *m_pictures = nullptr;
    int m_timeoutMs = 0;
    qint64 m_maxAnswerBytes = DEFAULT_MAX_ANSWER_BYTES;
    Logger m_logger;
    int m_requests = 0;
};
