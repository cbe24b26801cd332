#pragma once

#include "model/photos/PhotoServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class LoaderItem;
class Photo;
class PhotoThumb;
class SquarePicture;
class View;

// One photo album of an outside service. A service's album reads its answers and names its
// pictures; the thumbnails, the grid and the full-size photos are made from those names here.
class IPhotoAlbum : public QObject
{
    Q_OBJECT

public:
    explicit IPhotoAlbum(const PhotoServices &services, QObject *parent = nullptr);
    ~IPhotoAlbum() override;

    // The album's square thumbnail, made with thumbnailLoader(); nullptr before.
    [[nodiscard]] View *thumbnail() const;
    // A new grid thumbnail per photo, every call; their pictures load through one new queue.
    [[nodiscard]] QList<PhotoThumb *> thumbnails();
    [[nodiscard]] virtual QString title() const = 0;
    // 0 when the album has no usable data.
    [[nodiscard]] virtual int count() const = 0;
    // May hold HTML.
    [[nodiscard]] virtual QString description() const = 0;
    [[nodiscard]] quint32 index() const { return m_index; }
    void setIndex(quint32 index) { m_index = index; }
    // New loads of the album's data, one per request, for the caller's queue.
    [[nodiscard]] virtual QList<LoaderItem *> metadataLoaders() = 0;
    // A new load of the first photo's thumbnail; its picture view becomes thumbnail() at once.
    [[nodiscard]] LoaderItem *thumbnailLoader();
    // One per photo, made on the first call that finds photos and kept.
    [[nodiscard]] const QList<Photo *> &photos();
    // Takes the album's data from the feed cache; true when it did.
    virtual bool loadCachedData() = 0;

protected:
    [[nodiscard]] virtual QStringList thumbnailUrls() const = 0;
    [[nodiscard]] virtual QStringList photoUrls() const = 0;
    [[nodiscard]] const PhotoServices &services() const { return m_services; }
    // A load of an answer body that calls onBody when it has arrived. The name goes into
    // diagnostics, so it never holds the URL's key.
    [[nodiscard]] LoaderItem *request(const QUrl &url, const QString &name,
                                      std::function<void(const QByteArray &)> onBody);

private:
    [[nodiscard]] LoaderItem *pictureLoader(const QString &url, SquarePicture *picture) const;
    // The first PhotoRecord::MAX_PER_ANSWER of them: no album builds more thumbnails than one
    // page holds. The rest are dropped with one log line.
    [[nodiscard]] QStringList capped(QStringList urls);

    PhotoServices m_services;
    quint32 m_index = 0;
    QPointer<SquarePicture> m_thumbnail;
    QList<Photo *> m_photos;
    bool m_toldCapped = false;
};
