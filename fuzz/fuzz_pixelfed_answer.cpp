#include "model/services/pixelfed/PixelfedService.h"

#include <cstddef>
#include <cstdint>

// A statuses answer as the album reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    (void)PixelfedService::album(body);
    return 0;
}
