#include "model/photos/IPhotoAlbum.h"

#include "model/photos/Photo.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "ui/photos/PhotoThumb.h"
#include "ui/photos/SquarePicture.h"

namespace {

// Pictures of one grid at once: one network manager's worth of connections.
constexpr int GRID_LOADS = 6;

} // namespace

IPhotoAlbum::IPhotoAlbum(FeedServicePtr<AlbumRecord> service, const PhotoServices &services,
                         QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_services(services)
{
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

IPhotoAlbum::~IPhotoAlbum()
{
    // Views on a page go with the page; the others belong to the album.
    if (m_thumbnail && !m_thumbnail->parentView())
        delete m_thumbnail;
}

View *IPhotoAlbum::thumbnail() const
{
    return m_thumbnail;
}

LoaderItem *IPhotoAlbum::pictureLoader(const QString &url, SquarePicture *picture) const
{
    auto *item = new LoaderItem(LoaderItem::Kind::Image, QUrl(url), url);
    connect(item, &LoaderItem::completed, picture,
            [picture](LoaderItem *loaded) { picture->showPicture(loaded->image()); });
    return item;
}

LoaderItem *IPhotoAlbum::thumbnailLoader()
{
    const QStringList urls = thumbnailUrls();
    if (m_thumbnail && !m_thumbnail->parentView())
        delete m_thumbnail;
    m_thumbnail = new SquarePicture(m_services.thumbSize);
    return pictureLoader(urls.value(0), m_thumbnail);
}

QList<PhotoThumb *> IPhotoAlbum::thumbnails()
{
    auto *queue
        = new LoaderQueue(QStringLiteral("thumbnails"), GRID_LOADS, m_services.pictures, this);
    connect(queue, &LoaderQueue::completed, queue, &QObject::deleteLater);
    QList<PhotoThumb *> list;
    const QStringList urls = thumbnailUrls();
    for (qsizetype i = 0; i < urls.size(); ++i) {
        auto *picture = new SquarePicture(m_services.thumbSize);
        queue->append(pictureLoader(urls.at(i), picture));
        list.append(new PhotoThumb(m_services.controller, picture, m_index, quint32(i),
                                   m_services.thumbSize));
    }
    queue->start();
    return list;
}

const QList<Photo *> &IPhotoAlbum::photos()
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
