#include "model/photos/AlbumCollection.h"

#include "model/Model.h"
#include "model/photos/FlickrAlbum.h"
#include "model/photos/PhotoMemory.h"
#include "model/photos/PicasaAlbum.h"
#include "model/photos/UnsupportedAlbum.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureNetwork.h"

#include <QVariantMap>

AlbumCollection::AlbumCollection(const QVariantList &photoAlbums, PhotoServices services,
                                 QObject *parent)
    : m_services(std::move(services))
{
    setParent(parent);
    if (!m_services.memory)
        m_services.memory = new PhotoMemory(PhotoMemory::DEFAULT_BUDGET, this);
    for (const QVariant &entry : photoAlbums) {
        const QVariantMap fields = entry.toMap();
        const QString service = fields.value(QStringLiteral("service")).toString();
        const QString id = fields.value(QStringLiteral("id")).toString();
        IPhotoAlbum *album = nullptr;
        if (service == FLICKR)
            album = new FlickrAlbum(id, m_services, this);
        else if (service == PICASA)
            album = new PicasaAlbum(id, m_services, this);
        else
            album = new UnsupportedAlbum(m_services, this);
        album->setIndex(quint32(m_albums.size()));
        m_albums.append(album);
    }
}

AlbumCollection *AlbumCollection::forStore(Model *model)
{
    const Settings &settings = model->settings();
    PhotoServices services;
    services.db = model->db();
    services.flickrBaseUrl = Settings::serviceBaseUrl(settings.flickrHost);
    services.flickrApiKey = settings.flickrApiKey;
    services.picasaBaseUrl = Settings::serviceBaseUrl(settings.picasaHost);
    services.pictures = model->pictureNetwork();
    return new AlbumCollection(model->photos().value(QStringLiteral("photoAlbums")).toList(),
                               services, model);
}

AlbumCollection::~AlbumCollection()
{
    // The albums' photos leave the photo memory before it goes.
    qDeleteAll(std::exchange(m_albums, {}));
}

LoaderQueue *AlbumCollection::replace(QPointer<LoaderQueue> &slot, const QString &name, int loads,
                                      QNetworkAccessManager *network)
{
    if (slot) {
        slot->cancel();
        slot->deleteLater();
    }
    slot = new LoaderQueue(name, loads, network, this);
    return slot;
}

void AlbumCollection::loadMeta()
{
    LoaderQueue *queue = replace(m_metadataQueue, QStringLiteral("photoMetadata"), METADATA_LOADS,
                                 m_services.network);
    for (IPhotoAlbum *album : std::as_const(m_albums)) {
        if (album->loadCachedData())
            continue;
        for (LoaderItem *item : album->metadataLoaders())
            queue->append(item);
    }
    connect(queue, &LoaderQueue::completed, this, &AlbumCollection::onMetadataLoaded);
    queue->start();
}

void AlbumCollection::onMetadataLoaded()
{
    m_dataLoaded = true;
    LoaderQueue *queue = replace(m_thumbnailQueue, QStringLiteral("albumThumbnails"),
                                 THUMBNAIL_LOADS, m_services.pictures);
    for (IPhotoAlbum *album : std::as_const(m_albums)) {
        if (album->count() != 0)
            queue->append(album->thumbnailLoader());
    }
    queue->start();
    Event event(METADATA_LOADED);
    dispatchEvent(event);
}
