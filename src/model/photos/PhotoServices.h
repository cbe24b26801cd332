#pragma once

#include <QString>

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
};
