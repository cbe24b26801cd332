#pragma once

#include "model/shows/Show.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QVariantList>
#include <QVariantMap>

// The shows feed file: its records and the shows made of them, and those listed at a moment,
// earliest start first.
class ShowsFeed
{
public:
    ShowsFeed() = delete;

    // A feed file's text decoded as the store's processJSONFile does, with its shows made.
    struct Decoded
    {
        bool ok = false; // false for text that is not JSON
        QVariantMap show;
        QVariantList showArray;
        QList<Show> byStart; // the shows with a numeric start, earliest first
    };

    // Uses nothing but its argument, so that it may run on a worker thread.
    [[nodiscard]] static Decoded decode(const QByteArray &text);
    [[nodiscard]] static QList<Show> byStart(const QVariantList &records);
    // Of shows in start order, the place of the first that is listed: those after it are too.
    [[nodiscard]] static qsizetype firstListed(const QList<Show> &byStart, qint64 nowMs);
    [[nodiscard]] static QList<Show> listed(const QList<Show> &byStart, qint64 nowMs);
    [[nodiscard]] static QList<Show> listed(const QVariantList &records, qint64 nowMs);
};

Q_DECLARE_METATYPE(ShowsFeed::Decoded)
