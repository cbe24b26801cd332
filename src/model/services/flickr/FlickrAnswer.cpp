/*
 * Turns the bodies of the photoset answers into plain values and keeps no state. The photo list is
 * reached through the same photoset lookup as the info, so both bodies need a top-level photoset
 * object. Fields that are missing or of the wrong type come out as empty text, zero or nullopt.
 */
#include "model/services/flickr/FlickrAnswer.h"

#include "platform/Json.h"

namespace {

// The service writes some numbers as text.
std::optional<double> number(const QJsonValue &value)
{
    // A text such as "1024" is no double and is parsed below; any other type reads as empty text,
    // which does not parse and gives nullopt.
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

QString content(const QJsonObject &photoset, const QString &field)
{
    return photoset.value(field).toObject().value(QStringLiteral("_content")).toString();
}

} // namespace

std::optional<QJsonObject> FlickrAnswer::photoset(const QByteArray &body)
{
    const QJsonValue value = Json::parse(body).object().value(QStringLiteral("photoset"));
    return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
}

std::optional<QJsonArray> FlickrAnswer::photoList(const QByteArray &body)
{
    const std::optional<QJsonObject> set = photoset(body);
    const QJsonValue list = set ? set->value(QStringLiteral("photo")) : QJsonValue();
    return list.isArray() ? std::optional<QJsonArray>(list.toArray()) : std::nullopt;
}

QString FlickrAnswer::title(const QJsonObject &photoset)
{
    return content(photoset, QStringLiteral("title"));
}

QString FlickrAnswer::description(const QJsonObject &photoset)
{
    return content(photoset, QStringLiteral("description"));
}

int FlickrAnswer::count(const std::optional<QJsonObject> &photoset,
                        const std::optional<QJsonArray> &photos)
{
    if (!photoset || !photos || photos->isEmpty())
        return 0;
    // The number is the photoset's own, not the list's length: "250" beside a list of 100 entries
    // gives 250, and an unreadable or negative one gives 0.
    return qMax(0, int(number(photoset->value(QStringLiteral("photos"))).value_or(0)));
}

QString FlickrAnswer::thumbnailUrl(const QJsonObject &photo)
{
    return photo.value(QStringLiteral("url_sq")).toString();
}

QString FlickrAnswer::photoUrl(const QJsonObject &photo)
{
    const std::optional<double> width = number(photo.value(QStringLiteral("width_o")));
    const std::optional<double> height = number(photo.value(QStringLiteral("height_o")));
    // Both sides must be known and within the limits: 800 by 600 takes url_o, 600 by 800 is too
    // high and takes url_m.
    const bool fits = width && height && *width <= MAX_PHOTO_WIDTH && *height <= MAX_PHOTO_HEIGHT;
    return photo.value(fits ? QStringLiteral("url_o") : QStringLiteral("url_m")).toString();
}
