#pragma once

#include "model/TextTable.h"

#include <QDateTime>
#include <QString>

// Wording of tweet ages.
class TwitterUtils
{
public:
    // "less than a minute ago" up to "N days ago" for the time from the date to now, in the
    // table's words. A date that cannot be read counts as now.
    [[nodiscard]] static QString
    relativeTime(const QString &date, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                 const TextTable &texts = {});
    // The service's form ("Wed, 23 Dec 2026 10:00:00 +0000") or ISO 8601; invalid otherwise.
    [[nodiscard]] static QDateTime parseDate(const QString &date);
};
