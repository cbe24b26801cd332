#include "check/ServiceCheck.h"

#include "check/CheckOptions.h"
#include "check/CheckReport.h"
#include "check/ContentFolder.h"
#include "model/photos/AlbumCollection.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString FLICKR_KEY_SETTING = QStringLiteral("flickr-api-key");

} // namespace

void ServiceCheck::run(const ContentFolder &folder, const CheckOptions &options,
                       CheckReport &report)
{
    const QStringList known {AlbumCollection::FLICKR, AlbumCollection::PICASA};
    bool flickrUsed = false;
    if (const auto *photos = folder.module(QStringLiteral("photos"))) {
        const QJsonArray albums = photos->json.value(QStringLiteral("photoAlbums")).toArray();
        for (qsizetype i = 0; i < albums.size(); ++i) {
            const QString service
                = albums.at(i).toObject().value(QStringLiteral("service")).toString();
            flickrUsed = flickrUsed || service == AlbumCollection::FLICKR;
            if (!known.contains(service))
                report.error(photos->file, QStringLiteral("photoAlbums[%1].service").arg(i),
                             QStringLiteral("\"%1\" is not a service the app knows (%2): the "
                                            "album shows no photos")
                                 .arg(service, known.join(QStringLiteral(", "))));
        }
    }
    // The key itself is never written out: a report may end up in a public log.
    static const QRegularExpression flickrKey(QStringLiteral("^[0-9a-fA-F]{32}$"));
    const QString key = options.settings.flickrApiKey;
    if (!key.isEmpty() && !flickrKey.match(key).hasMatch())
        report.error(FLICKR_KEY_SETTING, {},
                     QStringLiteral("the Flickr key set has %1 characters and is not the 32 "
                                    "hexadecimal digits Flickr gives out: Flickr would refuse "
                                    "every album")
                         .arg(key.size()));
    else if (key.isEmpty() && flickrUsed)
        report.warning(FLICKR_KEY_SETTING, {},
                       QStringLiteral("no Flickr key is set, so the Flickr albums stay empty"));
}
