#include "model/youtube/YouTubeVideo.h"

#include "utils/RemoteImage.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

QString YouTubeVideo::date(const QTimeZone &zone) const
{
    const QDateTime uploaded = QDateTime::fromString(m_record.uploaded, Qt::ISODateWithMs);
    if (!uploaded.isValid())
        return {};
    const QDateTime local = uploaded.toTimeZone(zone);
    const QLocale english = QLocale::c();
    const int hour = local.time().hour();
    return english.dayName(local.date().dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ")
        + english.monthName(local.date().month(), QLocale::ShortFormat) + u' '
        + QString::number(local.date().day()) + u' ' + QString::number(hour % 12) + u':'
        + QStringLiteral("%1").arg(local.time().minute(), 2, 10, QLatin1Char('0'))
        + (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

RemoteImage *YouTubeVideo::thumb(LoaderQueue *pictures) const
{
    return new RemoteImage(pictures, QUrl(m_record.thumbnailUrl),
                           QSizeF(THUMB_WIDTH, THUMB_HEIGHT));
}
