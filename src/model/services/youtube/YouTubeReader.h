#pragma once

#include <QByteArray>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Reads the data API's JSON-C answers. The service answers its errors with JSON that lacks
// these members; such an answer is no content.
class YouTubeReader
{
public:
    // data.items of a list answer.
    [[nodiscard]] static std::optional<QVariantList> items(const QByteArray &body);
    // data of a single-video answer.
    [[nodiscard]] static std::optional<QVariantMap> video(const QByteArray &body);
};
