#pragma once

#include "model/shows/Show.h"

#include <QList>
#include <QVariantList>

// The shows of a decoded feed that are listed at a moment, earliest start first.
class ShowsFeed
{
public:
    ShowsFeed() = delete;

    [[nodiscard]] static QList<Show> listed(const QVariantList &records, qint64 nowMs);
};
