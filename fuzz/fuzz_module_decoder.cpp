/*
 * Hands the same input bytes to both module decoders in turn and ignores their results and the
 * success flag they share.
 */
#include "model/ModuleDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    bool ok = false;
    (void)ModuleDecoder::decode(text, &ok);
    (void)ModuleDecoder::decodePlain(text, &ok);
    return 0;
}
