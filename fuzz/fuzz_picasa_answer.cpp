/*
 * Runs each fuzz input through the Picasa parser as one answer body, then reads the album's texts
 * and each item's URLs.
 */
#include "model/photos/PicasaAnswer.h"

#include <QJsonArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    bool decoded = false;
    const std::optional<QJsonObject> album = PicasaAnswer::data(body, &decoded);
    (void)PicasaAnswer::count(album);
    // count() accepts an absent album and has already run; the readers below dereference it, so
    // such an input ends here.
    if (!album)
        return 0;
    (void)PicasaAnswer::title(*album);
    (void)PicasaAnswer::description(*album);
    for (const QJsonValue &item : PicasaAnswer::items(*album)) {
        (void)PicasaAnswer::thumbnailUrl(item.toObject());
        (void)PicasaAnswer::photoUrl(item.toObject());
    }
    return 0;
}
