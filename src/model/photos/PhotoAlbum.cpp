#include "model/photos/PhotoAlbum.h"

#include "model/photos/Photo.h"
#include "platform/LoaderItem.h"

PhotoAlbum::PhotoAlbum(FeedServicePtr<AlbumRecord> service, const PhotoServices &services,
                       QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_services(services)
{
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
    const quint64 load = ++m_thumbnailLoad;
    const QString url = thumbnailUrls().value(0);
    auto *item = new LoaderItem(LoaderItem::Kind::Image, QUrl(url), url);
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
    if (m_photos.isEmpty()) {
        for (const QString &url : photoUrls()) {
            auto *photo = new Photo(QUrl(url), m_services.pictures, m_services.memory);
            photo->setParent(this);
            m_photos.append(photo);
        }
    }
    return m_photos;
}
