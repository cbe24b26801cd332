#include "model/shows/ShowsFeed.h"

#include "model/ModuleDecoder.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Records per piece of work: a long feed is made into shows by several threads.
constexpr qsizetype PIECE = 512;
constexpr int MAX_HELPERS = 3;

// The shows of records[from, to) that have a numeric start, in record order.
QList<Show> made(const QVariantList &records, qsizetype from, qsizetype to)
{
    QList<Show> shows;
    shows.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        Show show(records.at(i).toMap());
        if (std::isfinite(show.startDate()))
            shows.append(std::move(show));
    }
    return shows;
}

} // namespace

ShowsFeed::Decoded ShowsFeed::decode(const QByteArray &text)
{
    Decoded feed;
    const QVariantMap decoded = ModuleDecoder::decode(text, &feed.ok);
    if (!feed.ok)
        return feed;
    feed.show = decoded.value(QStringLiteral("show")).toMap();
    feed.showArray = decoded.value(QStringLiteral("showArray")).toList();
    feed.byStart = byStart(feed.showArray);
    return feed;
}

QList<Show> ShowsFeed::byStart(const QVariantList &records)
{
    const qsizetype pieces = (records.size() + PIECE - 1) / PIECE;
    std::vector<QList<Show>> pieceShows(pieces);
    // Pieces are claimed in turn; the calling thread claims them too, so it never waits for
    // work that has not started, even when the pool is busy.
    struct Progress
    {
        std::atomic<qsizetype> next = 0;
        QSemaphore done;
    };
    const auto progress = std::make_shared<Progress>();
    const auto work = [progress, pieces, &records, &pieceShows] {
        for (qsizetype piece; (piece = progress->next.fetch_add(1)) < pieces;) {
            pieceShows[piece]
                = made(records, piece * PIECE, qMin(records.size(), (piece + 1) * PIECE));
            progress->done.release();
        }
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    const qsizetype helpers
        = qMin<qsizetype>(pieces - 1, qMin(MAX_HELPERS, pool->maxThreadCount() - 1));
    for (qsizetype i = 0; i < helpers; ++i)
        pool->start(work);
    work();
    progress->done.acquire(int(pieces));

    QList<Show> shows;
    shows.reserve(records.size());
    for (QList<Show> &piece : pieceShows)
        std::move(piece.begin(), piece.end(), std::back_inserter(shows));
    std::stable_sort(shows.begin(), shows.end(),
                     [](const Show &a, const Show &b) { return a.startDate() < b.startDate(); });
    return shows;
}

qsizetype ShowsFeed::firstListed(const QList<Show> &byStart, qint64 nowMs)
{
    // A show is listed while its start is less than a fixed time past: the later the start,
    // the longer it is listed.
    return std::partition_point(byStart.cbegin(), byStart.cend(),
                                [nowMs](const Show &show) { return !show.visible(nowMs); })
        - byStart.cbegin();
}

QList<Show> ShowsFeed::listed(const QList<Show> &byStart, qint64 nowMs)
{
    return byStart.mid(firstListed(byStart, nowMs));
}

QList<Show> ShowsFeed::listed(const QVariantList &records, qint64 nowMs)
{
    return listed(byStart(records), nowMs);
}
