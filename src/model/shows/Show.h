#pragma once

#include "model/TextTable.h"
#include "model/shows/Venue.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <functional>

// One show of the shows feed: what its row and its details page show, and whether it is listed.
class Show
{
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    using Clock = std::function<qint64()>;
    [[nodiscard]] static qint64 systemTime();

    // A show is listed until this long after its start.
    static constexpr qint64 LISTED_AFTER_START_MS = 2 * 60 * 60 * 1000;

    Show() = default;
    explicit Show(QVariantMap record);

    [[nodiscard]] QString showID() const { return m_record.value(QStringLiteral("id")).toString(); }
    [[nodiscard]] const Venue &venue() const { return m_venue; }
    // The start in the fixed form "Mon, Jul 04 9:05PM", in the table's names; empty when the
    // start text has no date.
    [[nodiscard]] QString date(const TextTable &texts = {}) const;
    // Not a number when absent or not numeric.
    [[nodiscard]] double latitude() const;
    [[nodiscard]] double longitude() const;
    [[nodiscard]] QString link() const;
    [[nodiscard]] QString description() const;
    [[nodiscard]] QString fullAddress() const;
    // Seconds since 1970 UTC; not a number without a numeric startDate.
    [[nodiscard]] double startDate() const { return m_startDate; }
    [[nodiscard]] bool visible(qint64 nowMs) const;
    // The maps site's page for the show's position; empty without one.
    [[nodiscard]] QString mapLink(const QString &mapsHost) const;

    // The date text of a start text holding "yyyy-MM-dd HH:mm:ss" somewhere, read as a wall-clock
    // time of the device's time zone; the names are the table's, English without one, whatever
    // the locale.
    [[nodiscard]] static QString formatStartDate(const QString &startDateString,
                                                 const TextTable &texts = {});

private:
    // What a list row needs is made with the show, the rest read when asked for: a long feed's
    // shows are all made before the list shows.
    QVariantMap m_record;
    Venue m_venue;
    QString m_date;
    double m_startDate = qQNaN();
};

Q_DECLARE_METATYPE(Show)
