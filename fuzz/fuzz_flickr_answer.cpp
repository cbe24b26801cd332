#include "model/services/flickr/FlickrAlbumService.h"

#include <cstddef>
#include <cstdint>

// The input is the photoset's info answer and, after its first NUL byte, its photo list; without
// one, both answers are the whole input (as the sample answers seed it).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray info = split < 0 ? input : input.left(split);
    const QByteArray photos = split < 0 ? input : input.mid(split + 1);
    const FlickrAlbumService service(QStringLiteral("https://api.flickr.com"),
                                     QStringLiteral("0123456789abcdef0123456789abcdef"),
                                     QStringLiteral("72157711000000101"));
    (void)service.read(service.requests(), {{info, 200}, {photos, 200}});
    return 0;
}
