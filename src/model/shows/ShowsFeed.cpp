#include "model/shows/ShowsFeed.h"

#include "model/ModuleDecoder.h"

#include <algorithm>
#include <cmath>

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
    QList<Show> shows;
    shows.reserve(records.size());
    for (const QVariant &record : records) {
        Show show(record.toMap());
        if (std::isfinite(show.startDate()))
            shows.append(std::move(show));
    }
    std::stable_sort(shows.begin(), shows.end(),
                     [](const Show &a, const Show &b) { return a.startDate() < b.startDate(); });
    return shows;
}

QList<Show> ShowsFeed::listed(const QList<Show> &byStart, qint64 nowMs)
{
    QList<Show> shows;
    shows.reserve(byStart.size());
    std::copy_if(byStart.cbegin(), byStart.cend(), std::back_inserter(shows),
                 [nowMs](const Show &show) { return show.visible(nowMs); });
    return shows;
}

QList<Show> ShowsFeed::listed(const QVariantList &records, qint64 nowMs)
{
    return listed(byStart(records), nowMs);
}
