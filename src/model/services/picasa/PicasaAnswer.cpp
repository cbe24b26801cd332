/*
 * Picks the album's fields and its photo entries out of the feed's JSON. The data object is
 * extracted first, and the other readers work on it or on one of its items. A missing field gives
 * an empty value, not a failure.
 */
#include "model/services/picasa/PicasaAnswer.h"

#include "platform/Json.h"

#include <QJsonArray>

namespace {

QJsonObject media(const QJsonObject &item)
{
    return item.value(QStringLiteral("media")).toObject();
}

} // namespace

std::optional<QJsonObject> PicasaAnswer::data(const QByteArray &body, bool *decoded)
{
    const QJsonDocument document = Json::parse(body);
    // Lets the caller tell two empty results apart: "{}" sets decoded to true and still returns
    // nullopt, while a broken body sets it to false.
    if (decoded)
        *decoded = !document.isNull();
    const QJsonValue value = document.object().value(QStringLiteral("data"));
    return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
}

QString PicasaAnswer::title(const QJsonObject &data)
{
    return data.value(QStringLiteral("title")).toString();
}

QString PicasaAnswer::description(const QJsonObject &data)
{
    return data.value(QStringLiteral("description")).toString();
}

int PicasaAnswer::count(const std::optional<QJsonObject> &data)
{
    // Only a JSON number counts here; a text such as "12" gives 0, as does a negative value.
    return data ? qMax(0, data->value(QStringLiteral("numPhotos")).toInt()) : 0;
}

QJsonArray PicasaAnswer::items(const QJsonObject &data)
{
    return data.value(QStringLiteral("items")).toArray();
}

QString PicasaAnswer::thumbnailUrl(const QJsonObject &item)
{
    // Index 1 is past the end when there are fewer than two thumbnails; Qt then returns an
    // undefined value, which reads as an empty string.
    return media(item).value(QStringLiteral("thumbnails")).toArray().at(1).toString();
}

QString PicasaAnswer::photoUrl(const QJsonObject &item)
{
    return media(item)
        .value(QStringLiteral("image"))
        .toObject()
        .value(QStringLiteral("url"))
        .toString();
}
