#pragma once

// A content store with one Flickr album whose two answers wait in the feed cache: the album's
// grid and the photo viewer read the given photos without a request leaving the machine.

#include "BenchStore.h"
#include "model/DBProxy.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/PhotoAlbum.h"
#include "model/services/flickr/FlickrAlbumService.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

struct FlickrAlbumStore
{
    QTemporaryDir install;
    QTemporaryDir storage;
    std::unique_ptr<Model> model;

    // photos: the photoset's entries as the service lists them ("url_m", "url_sq", ...).
    explicit FlickrAlbumStore(const QJsonArray &photos)
    {
        BenchStore::writeAssets(
            install.path(),
            {{"QXPackage.json", R"J({"moduleTimeStamps":{"QXApp":1,"QXPhotos":1}})J"},
             {"QXApp.json", R"J({"tabBarButtons":["QXHome","QXPhotos"],
            "backgroundColor":"(0,0,0,1)"})J"},
             {"QXPhotos.json", R"J({"photoAlbums":[{"service":"flickr","id":"1"}]})J"}});
        Settings settings = BenchStore::settingsFor(install.path(), storage.path());
        // The album reads the cache only when its service can be asked at all.
        settings.flickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
        settings.flickrHost = QStringLiteral("127.0.0.1:9");
        model = BenchStore::loaded(settings);
        const auto text = [](const QJsonObject &o) {
            return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        };
        model->db()->set(FlickrAlbumService::META_KEY + QLatin1String("1"),
                         text({{QStringLiteral("photoset"),
                                QJsonObject {{QStringLiteral("photos"), photos.size()}}}}));
        model->db()->set(
            FlickrAlbumService::LIST_KEY + QLatin1String("1"),
            text({{QStringLiteral("photoset"), QJsonObject {{QStringLiteral("photo"), photos}}}}));
        QEventLoop loop;
        QObject::connect(model->albumCollection(), &AlbumCollection::metadataLoaded, &loop,
                         &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        model->albumCollection()->loadMeta();
        loop.exec();
    }

    [[nodiscard]] PhotoAlbum *album() const { return model->albumCollection()->album(0); }
};
