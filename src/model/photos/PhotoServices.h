#pragma once

#include "platform/PictureDecode.h"

#include <QSize>
#include <QString>

#include <functional>

class DBProxy;
class PhotoMemory;
class QNetworkAccessManager;

// What the albums take from the rest of the application.
struct PhotoServices
{
    DBProxy *db = nullptr;
    // "http://" + host (or the host as given when it starts with "https://").
    QString flickrBaseUrl;
    QString flickrApiKey;
    QString picasaBaseUrl;
    // Album answers; without one the queues make their own.
    QNetworkAccessManager *network = nullptr;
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
    // Album answers larger than this are refused as they arrive (0: no limit).
    qint64 maxAnswerBytes = 0;
    // The application's log.
    std::function<void(const QString &)> log;
};
