#include "model/services/mastodon/MastodonService.h"

#include <cstddef>
#include <cstdint>

// An answer as the service's reader reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    (void)MastodonService::posts(body);
    const MastodonService service(QStringLiteral("https://m.example"),
                                  MastodonService::Kind::Account, QStringLiteral("a"));
    (void)service.statusesRequest(body);
    return 0;
}
