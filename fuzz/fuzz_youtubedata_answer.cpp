/*
 * Hands the fuzzer's bytes to the YouTube reader as a reply body and drops the videos it returns;
 * what counts is that reading ends normally.
 */
#include "model/services/youtubedata/YouTubeDataService.h"

#include <cstddef>
#include <cstdint>

// An answer as the service's reader reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    (void)YouTubeDataService::videos(body, QStringLiteral("https://y.example"));
    return 0;
}
