#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Reads the Flickr photoset answers: the info answer's photoset and the photo list's photos.
class FlickrAnswer
{
public:
    // The largest photo shown; an original that fits is asked for instead of the medium size.
    static constexpr int MAX_PHOTO_WIDTH = 800;
    static constexpr int MAX_PHOTO_HEIGHT = 600;

    // The photoset object of a body; none when the body is not JSON or holds no photoset (the
    // service's error answers).
    [[nodiscard]] static std::optional<QJsonObject> photoset(const QByteArray &body);
    // photoset.photo of a photo-list body, when it is a list.
    [[nodiscard]] static std::optional<QJsonArray> photoList(const QByteArray &body);

    [[nodiscard]] static QString title(const QJsonObject &photoset);
    [[nodiscard]] static QString description(const QJsonObject &photoset);
    // The photoset's photos, when there is a photoset and a photo list that is not empty.
    [[nodiscard]] static int count(const std::optional<QJsonObject> &photoset,
                                   const std::optional<QJsonArray> &photos);

    [[nodiscard]] static QString thumbnailUrl(const QJsonObject &photo);
    // The original when it fits the largest photo shown, else the medium size.
    [[nodiscard]] static QString photoUrl(const QJsonObject &photo);
};
