#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Reads the Picasa album feed: the album's data and its photo entries.
class PicasaAnswer
{
public:
    // The data object of a body that decodes as JSON; none when there is no data object. Sets
    // decoded (when given) to whether the body was JSON at all.
    [[nodiscard]] static std::optional<QJsonObject> data(const QByteArray &body,
                                                         bool *decoded = nullptr);

    [[nodiscard]] static QString title(const QJsonObject &data);
    [[nodiscard]] static QString description(const QJsonObject &data);
    [[nodiscard]] static int count(const std::optional<QJsonObject> &data);
    [[nodiscard]] static QJsonArray items(const QJsonObject &data);

    // The second thumbnail of an entry.
    [[nodiscard]] static QString thumbnailUrl(const QJsonObject &item);
    [[nodiscard]] static QString photoUrl(const QJsonObject &item);
};
