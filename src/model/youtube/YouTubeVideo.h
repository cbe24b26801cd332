#pragma once

#include <QString>
#include <QVariantMap>

// One video of a YouTube JSON-C answer (an element of data.items, or the data object of a
// single-video answer).
class YouTubeVideo
{
public:
    explicit YouTubeVideo(QVariantMap item) : m_item(std::move(item)) { }

    [[nodiscard]] QString id() const { return m_item.value(QStringLiteral("id")).toString(); }
    [[nodiscard]] QString title() const { return m_item.value(QStringLiteral("title")).toString(); }
    [[nodiscard]] const QVariantMap &item() const { return m_item; }

private:
    QVariantMap m_item;
};
