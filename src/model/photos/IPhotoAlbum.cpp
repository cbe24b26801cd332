#include "model/photos/IPhotoAlbum.h"

#include "model/photos/Photo.h"
#include "model/services/AlbumRecord.h"
#include "platform/LoaderItem.h"

IPhotoAlbum::IPhotoAlbum(const PhotoServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

LoaderItem *IPhotoAlbum::pictureLoad(const QString &url, QSize box, PictureDecode::Fit fit) const
{
    auto *item = new LoaderItem(LoaderItem::Kind::Image, QUrl(url), url);
    item->setPictureRequest({box, fit, m_services.maxPixels});
    item->setMaxBytes(m_services.maxPictureBytes);
    return item;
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

QStringList IPhotoAlbum::gridThumbnailUrls()
{
    return capped(thumbnailUrls());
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
