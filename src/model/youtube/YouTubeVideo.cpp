#include "model/youtube/YouTubeVideo.h"

#include "utils/RemoteImage.h"

#include <QDateTime>
#include <QUrl>

QString YouTubeVideo::date(const TextTable &texts, const QTimeZone &zone) const
{
    const QDateTime uploaded = QDateTime::fromString(m_record.uploaded, Qt::ISODateWithMs);
    if (!uploaded.isValid())
        return {};
    return texts.shortDate(uploaded.toTimeZone(zone), false);
}

RemoteImage *YouTubeVideo::thumb(LoaderQueue *pictures) const
{
    return new RemoteImage(pictures, QUrl(m_record.thumbnailUrl),
                           QSizeF(THUMB_WIDTH, THUMB_HEIGHT));
}
