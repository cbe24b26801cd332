/*
 * Has an album service read the fuzzer's bytes as the answer to its own requests.
 */
#include "model/services/picasa/PicasaAlbumService.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    // Server and album are constants, so a finding depends on the input alone.
    const PicasaAlbumService service(QStringLiteral("https://picasaweb.google.com"),
                                     QStringLiteral("islaverrin/5901234567890123401"));
    (void)service.read(service.requests(), {{body, 200}});
    return 0;
}
