#pragma once

#include "platform/PictureDecode.h"

#include <QSize>
#include <QString>

#include <functional>

class DBProxy;
class FeedLoader;
class PhotoMemory;
class QNetworkAccessManager;

// What the albums take from the rest of the application.
struct PhotoServices
{
    DBProxy *db = nullptr;
    // Album answers, through the feed cache; without one the collection makes its own on db.
    FeedLoader *feeds = nullptr;
    // "http://" + host (or the host as given when it starts with "https://").
    QString flickrBaseUrl;
    QString flickrApiKey;
    QString picasaBaseUrl;
    // Of entries that name no host.
    QString pixelfedBaseUrl;
    // Carried by every Pixelfed request; never logged.
    QString pixelfedAccessToken;
    // Where an album that cannot be asked for, or whose service refuses its token, is told.
    std::function<void(const QString &)> log;
    // Thumbnails and photos, through the disk cache of pictures.
    QNetworkAccessManager *pictures = nullptr;
    PhotoMemory *memory = nullptr;
    // The square an album's thumbnail is decoded to cover, and the box a full-size photo is
    // decoded to fit (the screen's), in device pixels; empty: at their own size.
    QSize thumbnailBox;
    QSize photoBox;
    // Pictures whose header declares more pixels are refused without decoding (0: no limit).
    qint64 maxPixels = PictureDecode::DEFAULT_MAX_PIXELS;
    // Picture files larger than this are refused as they arrive (0: no limit).
    qint64 maxPictureBytes = 0;
};
