#pragma once

#include "model/photos/PhotoServices.h"
#include "model/services/AlbumRecord.h"
#include "model/services/FeedService.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class LoaderItem;
class Photo;
class PhotoThumb;
class SquarePicture;
class View;

// One photo album of an outside service: the record its service read, and the thumbnails, the
// grid and the full-size photos made from the pictures it names. An album without a service (an
// entry of a service the application does not know) keeps its entry's index and has no data.
class IPhotoAlbum : public QObject
{
    Q_OBJECT

public:
    IPhotoAlbum(FeedServicePtr<AlbumRecord> service, const PhotoServices &services,
                QObject *parent = nullptr);
    ~IPhotoAlbum() override;

    // The album's square thumbnail, made with thumbnailLoader(); nullptr before.
    [[nodiscard]] View *thumbnail() const;
    // A new grid thumbnail per photo, every call; their pictures load through one new queue.
    [[nodiscard]] QList<PhotoThumb *> thumbnails();
    [[nodiscard]] QString title() const { return m_record.title; }
    // 0 when the album has no usable data.
    [[nodiscard]] int count() const { return m_record.count; }
    // May hold HTML.
    [[nodiscard]] QString description() const { return m_record.description; }
    [[nodiscard]] const AlbumRecord &record() const { return m_record; }
    // What reads the album's data; null for an album that has none to read.
    [[nodiscard]] const FeedServicePtr<AlbumRecord> &service() const { return m_service; }
    // The data its service read.
    void setRecord(AlbumRecord record) { m_record = std::move(record); }
    [[nodiscard]] quint32 index() const { return m_index; }
    void setIndex(quint32 index) { m_index = index; }
    // A new load of the first photo's thumbnail; its picture view becomes thumbnail() at once.
    [[nodiscard]] LoaderItem *thumbnailLoader();
    // One per photo, made on the first call that finds photos and kept.
    [[nodiscard]] const QList<Photo *> &photos();
    [[nodiscard]] QStringList thumbnailUrls() const;
    [[nodiscard]] QStringList photoUrls() const;

private:
    [[nodiscard]] LoaderItem *pictureLoader(const QString &url, SquarePicture *picture) const;

    FeedServicePtr<AlbumRecord> m_service;
    PhotoServices m_services;
    AlbumRecord m_record;
    quint32 m_index = 0;
    QPointer<SquarePicture> m_thumbnail;
    QList<Photo *> m_photos;
};
