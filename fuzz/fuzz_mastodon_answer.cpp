/*
 * Runs the fuzzer's bytes through two Mastodon readers, the static posts() and an account's
 * statuses(). Results are dropped; a crash is the finding.
 */
#include "model/services/mastodon/MastodonAccount.h"
#include "model/services/mastodon/MastodonService.h"

#include <cstddef>
#include <cstdint>

// An answer as the service's reader reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the input without copying, so body is valid during this call only.
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    (void)MastodonService::posts(body);
    const MastodonAccount account(QStringLiteral("https://m.example"), QStringLiteral("mastodon_"),
                                  QStringLiteral("a"), QStringLiteral("exclude_replies=true"));
    (void)account.statuses(body);
    return 0;
}
