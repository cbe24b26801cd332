#pragma once

#include "model/shows/Show.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

// One show as an iCalendar file (RFC 5545) for the system's calendar: a VCALENDAR with one
// VEVENT, CRLF line ends, lines folded at 75 octets and text values escaped.
class ShowCalendar
{
public:
    ShowCalendar() = delete;

    struct Entry
    {
        // Stable for the show, so that adding it again updates the same event.
        QString uid;
        QDateTime start;
        // When the file was made (DTSTAMP).
        QDateTime stamp;
        QString summary;
        // May hold line breaks (the address block).
        QString location;
        // Left out unless it is an http or https address the application's link path would
        // open (see Links::isOpenableWeb).
        QUrl url;
    };

    static inline const QString DIR = QStringLiteral("calendar");

    // The entry of a show: its UTC start from `startDate`, the summary "<app name> at <venue>",
    // the address block as location and the ticket link as URL. No entry (empty uid) for a show
    // without a numeric start in the years 1 to 9999 or an id of digits.
    [[nodiscard]] static Entry fromShow(const Show &show, const QString &appName,
                                        const QString &appIdentifier, const QDateTime &now);
    [[nodiscard]] static bool canAdd(const Show &show);
    // Writes the entry to storageDir/calendar/show-<id>.ics, replacing any earlier file; the
    // file's path, or empty with the reason in error.
    [[nodiscard]] static QString write(const QString &storageDir, const QString &showID,
                                       const Entry &entry, QString *error);

    // The file's bytes; empty when the entry has no uid or no valid start.
    [[nodiscard]] static QByteArray ics(const Entry &entry);
    // A TEXT value with backslash, semicolon, comma and line breaks escaped.
    [[nodiscard]] static QString escapeText(const QString &text);
    // One content line, folded into lines of at most 75 octets (never inside a UTF-8 sequence),
    // each ended with CRLF.
    [[nodiscard]] static QByteArray fold(const QString &line);
    // "20290709T030000Z".
    [[nodiscard]] static QString utcDateTime(const QDateTime &moment);
};
