#pragma once

#include <QString>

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
    // Thumbnails and photos, through the disk cache of pictures.
    QNetworkAccessManager *pictures = nullptr;
    PhotoMemory *memory = nullptr;
};
