/*
 * Passes the fuzzer's bytes to a search service as the one reply to the requests it builds itself.
 */
#include "model/services/twitter/TwitterSearchService.h"

#include <cstddef>
#include <cstdint>

// A search answer as the timelines read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    // Hosts and search term are fixed; only the reply's body varies between runs.
    const TwitterSearchService service(QStringLiteral("search.example"),
                                       QStringLiteral("web.example"), QStringLiteral("#x"));
    (void)service.read(service.requests(), {FeedReply {body, 200, false}});
    return 0;
}
