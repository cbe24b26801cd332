/*
 * Takes the data object out of an answer body and returns it whole for a single video, or just its
 * items array for a list. An empty items array is still a list.
 */
#include "model/services/youtube/YouTubeReader.h"

#include "platform/Json.h"

#include <QJsonObject>

namespace {
std::optional<QJsonObject> data(const QByteArray &body)
{
    const QJsonValue value = Json::parse(body).object().value(QLatin1String("data"));
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}
} // namespace

std::optional<QVariantList> YouTubeReader::items(const QByteArray &body)
{
    const auto object = data(body);
    // Without a data object this is a null value, which fails the array test below, so both cases
    // leave by the same return.
    const QJsonValue items = object ? object->value(QLatin1String("items")) : QJsonValue();
    if (!items.isArray())
        return std::nullopt;
    return items.toArray().toVariantList();
}

std::optional<QVariantMap> YouTubeReader::video(const QByteArray &body)
{
    const auto object = data(body);
    if (!object)
        return std::nullopt;
    return object->toVariantMap();
}
