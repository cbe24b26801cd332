#pragma once

#include "model/photos/PhotoServices.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

class LoaderItem;
class Photo;

// One photo album of an outside service. A service's album reads its answers and names its
// pictures; the album's thumbnail and the full-size photos are loaded from those names here.
class IPhotoAlbum : public QObject
{
    Q_OBJECT

public:
    explicit IPhotoAlbum(const PhotoServices &services, QObject *parent = nullptr);

    // Whether the album has a thumbnail: true once thumbnailLoader() was called.
    [[nodiscard]] bool hasThumbnail() const { return m_hasThumbnail; }
    // The picture of the album's thumbnail; null until the load of thumbnailLoader() has
    // arrived, and then thumbnailArrived() goes out.
    [[nodiscard]] const QImage &thumbnail() const { return m_thumbnail; }
    // The grid's thumbnail pictures, one per photo.
    [[nodiscard]] virtual QStringList thumbnailUrls() const = 0;
    [[nodiscard]] virtual QString title() const = 0;
    // 0 when the album has no usable data.
    [[nodiscard]] virtual int count() const = 0;
    // May hold HTML.
    [[nodiscard]] virtual QString description() const = 0;
    [[nodiscard]] quint32 index() const { return m_index; }
    void setIndex(quint32 index) { m_index = index; }
    // New loads of the album's data, one per request, for the caller's queue.
    [[nodiscard]] virtual QList<LoaderItem *> metadataLoaders() = 0;
    // A new load of the first photo's thumbnail, whose picture becomes thumbnail(); the one
    // before is dropped at once.
    [[nodiscard]] LoaderItem *thumbnailLoader();
    // One per photo, made on the first call that finds photos and kept.
    [[nodiscard]] const QList<Photo *> &photos();
    // Takes the album's data from the feed cache; true when it did.
    virtual bool loadCachedData() = 0;

Q_SIGNALS:
    void thumbnailArrived();

protected:
    [[nodiscard]] virtual QStringList photoUrls() const = 0;
    [[nodiscard]] const PhotoServices &services() const { return m_services; }
    // A load of an answer body that calls onBody when it has arrived. The name goes into
    // diagnostics, so it never holds the URL's key.
    [[nodiscard]] LoaderItem *request(const QUrl &url, const QString &name,
                                      std::function<void(const QByteArray &)> onBody);

private:
    PhotoServices m_services;
    quint32 m_index = 0;
    bool m_hasThumbnail = false;
    QImage m_thumbnail;
    // The one load whose picture becomes the thumbnail.
    quint64 m_thumbnailLoad = 0;
    QList<Photo *> m_photos;
};
