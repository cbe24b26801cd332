/*
 * Holds the record a service read and makes picture loads from the URLs in it, each with the pixel
 * and byte limits of m_services. Loaders are returned without being started, and the completed
 * signal brings the thumbnail back here. While the record has no photos, the URL lists are empty
 * and thumbnailLoader() makes a load with an empty URL.
 */
#include "model/photos/PhotoAlbum.h"

#include "model/photos/Photo.h"
#include "platform/LoaderItem.h"

PhotoAlbum::PhotoAlbum(FeedServicePtr<AlbumRecord> service, const PhotoServices &services,
                       QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_services(services)
{
}

LoaderItem *PhotoAlbum::pictureLoad(const QString &url, QSize box, PictureDecode::Fit fit) const
{
    auto *item = new LoaderItem(LoaderItem::Kind::Image, QUrl(url), url);
    item->setPictureRequest({box, fit, m_services.maxPixels});
    item->setMaxBytes(m_services.maxPictureBytes);
    return item;
}

QStringList PhotoAlbum::thumbnailUrls() const
{
    QStringList urls;
    for (const PhotoRecord &photo : m_record.photos)
        urls.append(photo.thumbnailUrl);
    return urls;
}

QStringList PhotoAlbum::photoUrls() const
{
    QStringList urls;
    for (const PhotoRecord &photo : m_record.photos)
        urls.append(photo.photoUrl);
    return urls;
}

LoaderItem *PhotoAlbum::thumbnailLoader()
{
    m_hasThumbnail = true;
    m_thumbnail = QImage();
    // After a second call the member is 2, so the first loader, whose callback captured 1, changes
    // nothing when it completes.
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

const QList<Photo *> &PhotoAlbum::photos()
{
    // An empty result is not remembered: a call before the record arrives returns no photos, and
    // the next call looks again.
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
