#include "model/photos/IPhotoAlbum.h"

#include "model/photos/Photo.h"
#include "model/services/AlbumRecord.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "ui/photos/PhotoThumb.h"
#include "ui/photos/SquarePicture.h"

namespace {

// Pictures of one grid at once: one network manager's worth of connections.
constexpr int GRID_LOADS = 6;

} // namespace

IPhotoAlbum::IPhotoAlbum(const PhotoServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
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
    // Decoded at the thumbnail's size, in device pixels: just enough to cover its square.
    const QSize side
        = PictureDecode::devicePixels(QSizeF(m_services.thumbSize, m_services.thumbSize));
    item->setPictureRequest({side, PictureDecode::Fit::Cover, m_services.maxPixels});
    item->setMaxBytes(m_services.maxPictureBytes);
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
    const QStringList urls = capped(thumbnailUrls());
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
        for (const QString &url : capped(photoUrls())) {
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

QStringList IPhotoAlbum::capped(QStringList urls)
{
    if (urls.size() <= PhotoRecord::MAX_PER_ANSWER)
        return urls;
    if (!std::exchange(m_toldCapped, true) && m_services.log)
        m_services.log(QStringLiteral("Photo album %1: dropped %2 photos beyond what a page holds")
                           .arg(title())
                           .arg(urls.size() - PhotoRecord::MAX_PER_ANSWER));
    urls.resize(PhotoRecord::MAX_PER_ANSWER);
    return urls;
}

LoaderItem *IPhotoAlbum::request(const QUrl &url, const QString &name,
                                 std::function<void(const QByteArray &)> onBody)
{
    auto *item = new LoaderItem(LoaderItem::Kind::Text, url, name);
    item->setMaxBytes(m_services.maxAnswerBytes);
    connect(item, &LoaderItem::completed, this,
            [onBody = std::move(onBody)](LoaderItem *loaded) { onBody(loaded->content()); });
    return item;
}
