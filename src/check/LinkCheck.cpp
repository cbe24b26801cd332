/*
 * Picks the link members out of the albums, tracks, store, browser and sites modules and out of
 * the shows feed, and reports those that cannot be opened or streamed. The links come from the
 * JSON as written, so the reported keys are the maker's own. They all end in checkLink(), which
 * adds at most one error for a link. A module that was not read is passed over.
 */
#include "check/LinkCheck.h"

#include "check/CheckReport.h"
#include "check/ContentFolder.h"
#include "controller/Controller.h"
#include "platform/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {

// Streaming is the narrower use: a "mailto:" link may be opened but not streamed.
enum class Use { Open, Stream };

void checkLink(const QString &file, const QString &key, const QJsonValue &value, Use use,
               CheckReport &report)
{
    // A missing member or one that is not a text gives an empty link here, which is no error:
    // links are optional.
    const QString link = value.toString().trimmed();
    if (link.isEmpty())
        return;
    // Strict parsing keeps Qt from mending the link, such as encoding a space in its path, which
    // would hide the mistake.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (web && url.host().isEmpty()) {
        report.error(file, key,
                     QStringLiteral("\"%1\" is a web link without a host, which the app does "
                                    "not open")
                         .arg(link));
    } else if (use == Use::Stream && !web) {
        report.error(file, key,
                     QStringLiteral("\"%1\" is not an http or https link, so the track cannot "
                                    "be streamed")
                         .arg(link));
    } else if (!Controller::isOpenableUrl(url)) {
        report.error(file, key,
                     QStringLiteral("\"%1\" is not a link the app opens (only http, https, "
                                    "mailto, tel, market, itms and itms-apps links with a full "
                                    "address): tapping it does nothing")
                         .arg(link));
    }
}

bool isKeyedRecord(const QString &key)
{
    // "QXTrack[37690]" is a record, "playableTrackIDs" is not.
    return key.startsWith(QLatin1String("QX")) && key.endsWith(u']') && key.contains(u'[');
}

// The keyed records of a module or feed, each with those of its members that are links.
void checkRecords(const QString &file, const QJsonObject &object,
                  const QList<std::pair<QString, Use>> &members, CheckReport &report)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!isKeyedRecord(it.key()))
            continue;
        const QJsonObject record = it.value().toObject();
        for (const auto &[member, use] : members) {
            // Follows the dotted member name step by step: "venue.url" takes the record's "venue"
            // and then its "url". A step that is missing gives an empty object for the next one,
            // and in the end an empty link that checkLink() ignores.
            QJsonValue value = record;
            for (const QString &part : member.split(u'.'))
                value = value.toObject().value(part);
            checkLink(file, it.key() + u'.' + member, value, use, report);
        }
    }
}

} // namespace

void LinkCheck::run(const ContentFolder &folder, CheckReport &report)
{
    const QString purchase = QStringLiteral("purchaseLink");
    if (const auto *albums = folder.module(QStringLiteral("albums")))
        checkRecords(albums->file, albums->json, {{purchase, Use::Open}}, report);
    if (const auto *tracks = folder.module(QStringLiteral("tracks")))
        checkRecords(tracks->file, tracks->json,
                     {{purchase, Use::Open}, {QStringLiteral("streamLink"), Use::Stream}}, report);
    // These two pages have a single link at the top level of the module, so its key has no record
    // in front.
    for (const QString &page : {QStringLiteral("store"), QStringLiteral("browser")}) {
        if (const auto *module = folder.module(page))
            checkLink(module->file, QStringLiteral("link"),
                      module->json.value(QStringLiteral("link")), Use::Open, report);
    }
    if (const auto *sites = folder.module(QStringLiteral("sites"))) {
        const QJsonArray descriptions = sites->json.value(QStringLiteral("descriptions")).toArray();
        // The index goes into the key, so the third entry is reported as "descriptions[2].link".
        for (qsizetype i = 0; i < descriptions.size(); ++i)
            checkLink(sites->file, QStringLiteral("descriptions[%1].link").arg(i),
                      descriptions.at(i).toObject().value(QStringLiteral("link")), Use::Open,
                      report);
    }
    const QString feed = folder.fileOf(
        folder.decoded(QStringLiteral("shows")).value(QStringLiteral("showsFeedPath")).toString());
    QFile file(feed);
    // A feed that is not named or cannot be opened is passed over without a finding. The file is
    // reported relative to the folder, the form FolderCheck compares to place the finding on the
    // shows page.
    if (!feed.isEmpty() && file.open(QIODevice::ReadOnly))
        checkRecords(folder.relative(feed), Json::parse(file.readAll()).object(),
                     {{QStringLiteral("purchaseTicketsLink"), Use::Open},
                      {QStringLiteral("venue.url"), Use::Open}},
                     report);
}
