/*
 * Runs each fuzz input through the Flickr parsers as one answer body, first the photoset and photo
 * list, then the fields read from them.
 */
#include "model/photos/FlickrAnswer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                    static_cast<qsizetype>(size));
    const std::optional<QJsonObject> photoset = FlickrAnswer::photoset(body);
    const std::optional<QJsonArray> photos = FlickrAnswer::photoList(body);
    // The text readers take a plain object, so they need a photoset; count() takes both optionals
    // and so also runs when neither parsed.
    if (photoset) {
        (void)FlickrAnswer::title(*photoset);
        (void)FlickrAnswer::description(*photoset);
    }
    (void)FlickrAnswer::count(photoset, photos);
    for (const QJsonValue &photo : photos.value_or(QJsonArray())) {
        (void)FlickrAnswer::thumbnailUrl(photo.toObject());
        (void)FlickrAnswer::photoUrl(photo.toObject());
    }
    return 0;
}
