#include "model/services/youtube/YouTubeJsonCService.h"
#include "model/youtube/YouTubeVideo.h"

#include <QTimeZone>

#include <cstddef>
#include <cstdint>

// A list answer as the playlists read it, each video as the rows read it, and the same body as
// a single-video answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    using Kind = YouTubeJsonCService::Kind;
    for (const Kind kind : {Kind::Tag, Kind::Video}) {
        for (const VideoRecord &record :
             YouTubeJsonCService::records(kind, body).value_or(QList<VideoRecord>())) {
            const YouTubeVideo video(record);
            (void)video.date({}, QTimeZone::utc());
        }
    }
    return 0;
}
