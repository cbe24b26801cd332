#pragma once

#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

// One video of a YouTube JSON-C answer (an element of data.items, or the data object of a
// single-video answer). Fields are read from the item on demand.
class YouTubeVideo
{
public:
    explicit YouTubeVideo(QVariantMap item) : m_item(std::move(item)) { }

    [[nodiscard]] QString id() const { return text(QStringLiteral("id")); }
    [[nodiscard]] QString title() const { return text(QStringLiteral("title")); }
    [[nodiscard]] QString user() const { return text(QStringLiteral("uploader")); }
    // The upload time in local time, as "Tue, Jun 14 2:05PM"; empty when unreadable.
    [[nodiscard]] QString date(const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
    [[nodiscard]] std::optional<double> rating() const { return number(QStringLiteral("rating")); }
    [[nodiscard]] std::optional<double> ratingCount() const
    {
        return number(QStringLiteral("ratingCount"));
    }
    [[nodiscard]] std::optional<double> views() const
    {
        return number(QStringLiteral("viewCount"));
    }
    [[nodiscard]] QString thumbnailUrl() const;
    [[nodiscard]] const QVariantMap &item() const { return m_item; }

    // A usable item of a list answer has a thumbnail.
    [[nodiscard]] static bool hasThumbnail(const QVariantMap &item);

private:
    [[nodiscard]] QString text(const QString &key) const { return m_item.value(key).toString(); }
    [[nodiscard]] std::optional<double> number(const QString &key) const;

    QVariantMap m_item;
};
