#include "model/shows/ShowsFeed.h"

#include <algorithm>

QList<Show> ShowsFeed::listed(const QVariantList &records, qint64 nowMs)
{
    QList<Show> shows;
    shows.reserve(records.size());
    for (const QVariant &record : records) {
        Show show(record.toMap());
        if (show.visible(nowMs))
            shows.append(std::move(show));
    }
    // Listed shows all have a numeric start.
    std::stable_sort(shows.begin(), shows.end(),
                     [](const Show &a, const Show &b) { return a.startDate() < b.startDate(); });
    return shows;
}
