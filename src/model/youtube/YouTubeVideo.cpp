#include "model/youtube/YouTubeVideo.h"

#include "utils/RemoteImage.h"

#include <QDateTime>
#include <QUrl>

QString YouTubeVideo::date(const TextTable &texts, const QTimeZone &zone) const
{
    const QDateTime uploaded
        = QDateTime::fromString(text(QStringLiteral("uploaded")), Qt::ISODateWithMs);
    if (!uploaded.isValid())
        return {};
    return texts.shortDate(uploaded.toTimeZone(zone), false);
}

std::optional<double> YouTubeVideo::number(const QString &key) const
{
    bool ok = false;
    const double value = m_item.value(key).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString YouTubeVideo::thumbnailUrl() const
{
    return m_item.value(QStringLiteral("thumbnail"))
        .toMap()
        .value(QStringLiteral("sqDefault"))
        .toString();
}

bool YouTubeVideo::hasThumbnail(const QVariantMap &item)
{
    const QVariant thumbnail = item.value(QStringLiteral("thumbnail"));
    return thumbnail.isValid() && !thumbnail.isNull() && !thumbnail.toMap().isEmpty();
}

RemoteImage *YouTubeVideo::thumb(LoaderQueue *pictures) const
{
    return new RemoteImage(pictures, QUrl(thumbnailUrl()), QSizeF(THUMB_WIDTH, THUMB_HEIGHT));
}
