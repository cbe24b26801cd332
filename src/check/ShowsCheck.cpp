/*
 * Finds the feed file through the path in the shows module, decodes it with the app's own feed
 * code and reports what the shows page could not list or display. A feed that does not decode ends
 * the check with one error. Otherwise each record is checked by itself, and at the end the whole
 * list is compared with the time given in the options. Findings name a record by its key in the
 * file, which is looked up from the show's id.
 */
#include "check/ShowsCheck.h"

#include "check/CheckOptions.h"
#include "check/CheckReport.h"
#include "check/ContentFolder.h"
#include "model/shows/ShowsFeed.h"
#include "platform/Json.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// The key each record had in the file, by its id: "QXShow[9104]".
QHash<QString, QString> recordKeys(const QByteArray &text)
{
    QHash<QString, QString> keys;
    const QJsonObject object = Json::parse(text).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // For "QXShow[9104]" the bracket is at 6 and the size is 12, so mid(7, 4) yields "9104". A
        // key with nothing before the bracket, or with no closing one, is left out of the map.
        const qsizetype open = it.key().lastIndexOf(u'[');
        if (open > 0 && it.key().endsWith(u']'))
            keys.insert(it.key().mid(open + 1, it.key().size() - open - 2), it.key());
    }
    return keys;
}

} // namespace

void ShowsCheck::run(const ContentFolder &folder, const CheckOptions &options, CheckReport &report)
{
    const QString feedUrl
        = folder.decoded(QStringLiteral("shows")).value(QStringLiteral("showsFeedPath")).toString();
    const QString path = folder.fileOf(feedUrl);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return; // a missing feed is the asset check's finding
    const QString name = folder.relative(path);
    const QByteArray text = file.readAll();
    const ShowsFeed::Decoded feed = ShowsFeed::decode(text);
    if (!feed.ok) {
        // The text is parsed a second time only to get the parser's message for the report.
        QString error;
        Json::parse(text, &error);
        report.error(
            name, {},
            QStringLiteral("is not valid JSON (%1): the shows page would stay blank").arg(error));
        return;
    }
    const QHash<QString, QString> keys = recordKeys(text);
    for (const QVariant &value : feed.showArray) {
        const QVariantMap record = value.toMap();
        const Show show(record);
        // A record whose key does not have the bracketed form is reported under its bare id.
        const QString key = keys.value(show.showID(), show.showID());
        // The checks are independent, so one record can yield several findings.
        if (qIsNaN(show.startDate()))
            report.error(name, key + QStringLiteral(".startDate"),
                         QStringLiteral("is not a number of seconds since 1970, so the show is "
                                        "never listed"));
        if (show.date().isEmpty())
            report.error(name, key + QStringLiteral(".startDateString"),
                         QStringLiteral("\"%1\" holds no date and time written "
                                        "yyyy-MM-dd HH:mm:ss, so the show's row has no date")
                             .arg(record.value(QStringLiteral("startDateString")).toString()));
        if (show.venue().cleaned(QStringLiteral("city")).isEmpty())
            report.warning(name, key + QStringLiteral(".venue.city"),
                           QStringLiteral("the venue %1 has no city, so its row and its details "
                                          "name no place")
                               .arg(show.venue().name()));
    }
    // A feed without any entry in byStart gets no warning here. The time comes from the options,
    // not from the clock, so the same feed and options give the same result.
    if (!feed.byStart.isEmpty() && ShowsFeed::listed(feed.byStart, options.nowMs).isEmpty())
        report.warning(name, {},
                       QStringLiteral("every show started more than two hours ago, so the shows "
                                      "page shows \"No Shows\""));
}
