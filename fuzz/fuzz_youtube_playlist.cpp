/*
 * Parses each fuzz input twice, as a playlist's list of items and as a single video answer,
 * whatever the first parse gave.
 */
#include "model/youtube/YouTubeReader.h"
#include "model/youtube/YouTubeVideo.h"

#include <QTimeZone>

#include <cstddef>
#include <cstdint>

// A list answer as the playlists read it, each item as the video rows read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    // value_or() returns the list by value, so the loop keeps it alive after the temporary
    // optional is gone; a failed parse loops zero times.
    for (const QVariant &element : YouTubeReader::items(body).value_or(QVariantList())) {
        const QVariantMap item = element.toMap();
        if (!YouTubeVideo::hasThumbnail(item))
            continue;
        const YouTubeVideo video(item);
        (void)video.date(QTimeZone::utc());
        (void)video.rating();
        (void)video.views();
        (void)video.thumbnailUrl();
    }
    (void)YouTubeReader::video(body);
    return 0;
}
