/*
 * Feeds each fuzz input to the Twitter search parser as one answer body and discards whatever it
 * returns.
 */
#include "model/twitter/TwitterSearchReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    (void)TwitterSearchReader::results(body);
    return 0;
}
