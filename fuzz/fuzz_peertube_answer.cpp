/*
 * Hands the fuzzer's bytes to the PeerTube reader as a reply body, with a fixed server address so
 * that the input alone decides the outcome.
 */
#include "model/services/peertube/PeerTubeService.h"

#include <cstddef>
#include <cstdint>

// An answer as the service's reader reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    (void)PeerTubeService::videos(QStringLiteral("https://p.example"), body);
    return 0;
}
