#include "model/ModuleDecoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Module texts come from the content server: any bytes must decode or fail, never crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    (void)ModuleDecoder::decode(text, &ok);
    (void)ModuleDecoder::decodePlain(text, &ok);
    return 0;
}
