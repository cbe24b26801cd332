#include "check/ServiceCheck.h"

#include "check/CheckOptions.h"
#include "check/CheckReport.h"
#include "check/ContentFolder.h"
#include "model/services/ServiceNames.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString FLICKR_KEY_SETTING = QStringLiteral("flickr-api-key");
const QString YOUTUBE_DATA_KEY_SETTING = QStringLiteral("youtube-data-api-key");
const QString PIXELFED_TOKEN_SETTING = QStringLiteral("pixelfed-access-token");

// The lists whose entries may name a service, and the services each kind of list knows.
struct ServiceList
{
    QString page;
    QString key;
    const QStringList &services;
};

const QList<ServiceList> &serviceLists()
{
    static const QList<ServiceList> lists {
        {QStringLiteral("twitter"), QStringLiteral("statusAccounts"), ServiceNames::TIMELINES},
        {QStringLiteral("twitter"), QStringLiteral("mentionAccounts"), ServiceNames::TIMELINES},
        {QStringLiteral("twitter"), QStringLiteral("hashtags"), ServiceNames::TIMELINES},
        {QStringLiteral("videos"), QStringLiteral("officialVideos"), ServiceNames::PLAYLISTS},
        {QStringLiteral("videos"), QStringLiteral("videoTags"), ServiceNames::PLAYLISTS},
        {QStringLiteral("videos"), QStringLiteral("featuredVideos"), ServiceNames::PLAYLISTS},
        {QStringLiteral("photos"), QStringLiteral("photoAlbums"), ServiceNames::ALBUMS},
    };
    return lists;
}

// The services the folder's entries name, each entry checked on the way.
QStringList checkEntries(const ContentFolder &folder, CheckReport &report)
{
    QStringList used;
    for (const ServiceList &list : serviceLists()) {
        const ContentFolder::Module *module = folder.module(list.page);
        if (!module)
            continue;
        const QJsonValue value = module->json.value(list.key);
        // The featured videos name their service once for all their ids: one object, no list.
        const bool single = value.isObject();
        const QJsonArray entries = single ? QJsonArray {value} : value.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // A plain text entry means the service the module was first written for.
            if (!entries.at(i).isObject())
                continue;
            const QJsonObject entry = entries.at(i).toObject();
            const QString where = single ? list.key : list.key + QStringLiteral("[%1]").arg(i);
            const QString service = entry.value(QStringLiteral("service")).toString();
            used.append(service);
            if (!list.services.contains(service))
                report.error(module->file, where + QStringLiteral(".service"),
                             QStringLiteral("\"%1\" is not a service the app knows for %2 (%3): "
                                            "the entry shows nothing")
                                 .arg(service, list.key, list.services.join(QStringLiteral(", "))));
            const QJsonValue host = entry.value(QStringLiteral("host"));
            const QUrl url(host.toString(), QUrl::StrictMode);
            const QString scheme = url.scheme().toLower();
            if (!host.isUndefined()
                && (url.host().isEmpty()
                    || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))))
                report.error(module->file, where + QStringLiteral(".host"),
                             QStringLiteral("\"%1\" is not a web address with a host, such as "
                                            "https://mastodon.social: the entry shows nothing")
                                 .arg(host.toString()));
        }
    }
    return used;
}

// A key of the form the service gives out; the key itself is never written out, since a
// report may end up in a public log.
void checkKey(const QString &setting, const QString &key, const QRegularExpression &form,
              const QString &service, const QString &formName, CheckReport::Severity severity,
              bool used, CheckReport &report)
{
    if (!key.isEmpty() && !form.match(key).hasMatch())
        report.add({severity,
                    setting,
                    {},
                    QStringLiteral("the %1 key set has %2 characters and is not %3, the form %1 "
                                   "gives out: %1 would refuse every request")
                        .arg(service)
                        .arg(key.size())
                        .arg(formName),
                    {},
                    {}});
    else if (key.isEmpty() && used)
        report.warning(
            setting, {},
            QStringLiteral("no %1 key is set, so the entries of %1 stay empty").arg(service));
}

} // namespace

void ServiceCheck::run(const ContentFolder &folder, const CheckOptions &options,
                       CheckReport &report)
{
    const QStringList used = checkEntries(folder, report);
    static const QRegularExpression flickrKey(QStringLiteral("^[0-9a-fA-F]{32}$"));
    checkKey(FLICKR_KEY_SETTING, options.settings.flickrApiKey, flickrKey, QStringLiteral("Flickr"),
             QStringLiteral("32 hexadecimal digits"), CheckReport::Severity::Error,
             used.contains(ServiceNames::FLICKR), report);
    // Google's API keys: "AIza" and 35 more letters, digits, "-" or "_"; Google has begun to
    // give out keys of other forms, so a key of another form is only suspect.
    static const QRegularExpression googleKey(QStringLiteral("^AIza[0-9A-Za-z_-]{35}$"));
    checkKey(YOUTUBE_DATA_KEY_SETTING, options.settings.youtubeDataApiKey, googleKey,
             QStringLiteral("YouTube Data API"), QStringLiteral("\"AIza\" and 35 more characters"),
             CheckReport::Severity::Warning, used.contains(ServiceNames::YOUTUBE_DATA), report);
    // Pixelfed's tokens have no fixed form; every call of its API wants one.
    if (options.settings.pixelfedAccessToken.isEmpty() && used.contains(ServiceNames::PIXELFED))
        report.warning(PIXELFED_TOKEN_SETTING, {},
                       QStringLiteral("no Pixelfed access token is set, so the Pixelfed albums "
                                      "stay empty"));
}
