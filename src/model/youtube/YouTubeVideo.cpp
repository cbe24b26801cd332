/*
 * Turns a record's ISO upload time into a short date in the zone the caller names.
 */
#include "model/youtube/YouTubeVideo.h"

#include <QDateTime>
#include <QUrl>

QString YouTubeVideo::date(const TextTable &texts, const QTimeZone &zone) const
{
    const QDateTime uploaded = QDateTime::fromString(m_record.uploaded, Qt::ISODateWithMs);
    if (!uploaded.isValid())
        return {};
    return texts.shortDate(uploaded.toTimeZone(zone), false);
}
