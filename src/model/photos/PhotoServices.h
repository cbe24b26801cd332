#pragma once

#include "platform/PictureDecode.h"

#include <QSize>
#include <QString>

#include <functional>

class Controller;
class DBProxy;
class PhotoMemory;
class QNetworkAccessManager;

// What the albums take from the rest of the application.
struct PhotoServices
{
    DBProxy *db = nullptr;
    // Thumbnails announce their taps on it.
    Controller *controller = nullptr;
    // "http://" + host (or the host as given when it starts with "https://").
    QString flickrBaseUrl;
    QString flickrApiKey;
    QString picasaBaseUrl;
    // Album answers; without one the queues make their own.
    QNetworkAccessManager *network = nullptr;
    // Thumbnails and photos, through the disk cache of pictures.
    QNetworkAccessManager *pictures = nullptr;
    PhotoMemory *memory = nullptr;
    // Side of a square thumbnail, in pixels.
    int thumbSize = 0;
    // The box a full-size photo is decoded to fit, in device pixels (the screen's); empty:
    // at its own size.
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
