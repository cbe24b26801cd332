#include "model/photos/IPhotoAlbum.h"

#include "model/photos/Photo.h"
#include "platform/LoaderItem.h"

IPhotoAlbum::IPhotoAlbum(FeedServicePtr<AlbumRecord> service, const PhotoServices &services,
                         QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_services(services)
{
}

LoaderItem *IPhotoAlbum::pictureLoad(const QString &url, QSize box, PictureDecode::Fit fit) const
{
    auto *item = new LoaderItem(LoaderItem::Kind::Image, QUrl(url), url);
    item->setPictureRequest({box, fit, m_services.maxPixels});
    item->setMaxBytes(m_services.maxPictureBytes);
    return item;
}

QStringList IPhotoAlbum::thumbnailUrls() const
{
    QStringList urls;
    for (const PhotoRecord &photo : m_record.photos)
        urls.append(photo.thumbnailUrl);
    return urls;
}

QStringList IPhotoAlbum::photoUrls() const
{
    QStringList urls;
    for (const PhotoRecord &photo : m_record.photos)
        urls.append(photo.photoUrl);
    return urls;
}

LoaderItem *IPhotoAlbum::thumbnailLoader()
{
    m_hasThumbnail = true;
    m_thumbnail = QImage();
    const quint64 load = ++m_thumbnailLoad;
    // Decoded just large enough to cover its square.
    auto *item
        = pictureLoad(thumbnailUrls().value(0), m_services.thumbnailBox, PictureDecode::Fit::Cover);
    connect(item, &LoaderItem::completed, this, [this, load](LoaderItem *loaded) {
        if (load != m_thumbnailLoad)
            return;
        m_thumbnail = loaded->image();
        Q_EMIT thumbnailArrived();
    });
    return item;
}

const QList<Photo *> &IPhotoAlbum::photos()
{
    if (m_photos.isEmpty()) {
        for (const QString &url : photoUrls()) {
            auto *photo
                = new Photo(QUrl(url), m_services.pictures, m_services.memory,
                            {m_services.photoBox, PictureDecode::Fit::Inside, m_services.maxPixels},
                            m_services.maxPictureBytes);
            photo->setParent(this);
            m_photos.append(photo);
        }
    }
    return m_photos;
}
