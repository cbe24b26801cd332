/*
 * Loads an album's pictures from the URLs its subclass names: the first thumbnail through a loader
 * handed to the caller, the full-size ones as Photo objects that the album owns.
 */
#include "model/photos/IPhotoAlbum.h"

#include "model/photos/Photo.h"
#include "platform/LoaderItem.h"

IPhotoAlbum::IPhotoAlbum(const PhotoServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

LoaderItem *IPhotoAlbum::thumbnailLoader()
{
    m_hasThumbnail = true;
    m_thumbnail = QImage();
    // A loader handed out earlier may still complete; its number no longer matches, so its picture
    // is ignored.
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

LoaderItem *IPhotoAlbum::request(const QUrl &url, const QString &name,
                                 std::function<void(const QByteArray &)> onBody)
{
    auto *item = new LoaderItem(LoaderItem::Kind::Text, url, name);
    // With the album as context, the connection ends when the album is destroyed, and onBody is
    // not called after that.
    connect(item, &LoaderItem::completed, this,
            [onBody = std::move(onBody)](LoaderItem *loaded) { onBody(loaded->content()); });
    return item;
}
