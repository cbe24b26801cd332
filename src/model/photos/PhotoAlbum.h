#pragma once

#include "model/photos/PhotoServices.h"
#include "model/services/AlbumRecord.h"
#include "model/services/FeedService.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

class LoaderItem;
class Photo;

// One photo album of an outside service: the record its service read, and the album's thumbnail
// and the full-size photos loaded from the pictures it names. An album without a service (an
// entry of a service the application does not know) keeps its entry's index and has no data.
class PhotoAlbum : public QObject
{
    Q_OBJECT

public:
    PhotoAlbum(FeedServicePtr<AlbumRecord> service, const PhotoServices &services,
               QObject *parent = nullptr);

    // Whether the album has a thumbnail: true once thumbnailLoader() was called.
    [[nodiscard]] bool hasThumbnail() const { return m_hasThumbnail; }
    // The picture of the album's thumbnail; null until the load of thumbnailLoader() has
    // arrived, and then thumbnailArrived() goes out.
    [[nodiscard]] const QImage &thumbnail() const { return m_thumbnail; }
    // The grid's thumbnail pictures, one per photo.
    [[nodiscard]] QStringList thumbnailUrls() const;
    // A new load of one of the album's pictures, decoded for a box of device pixels and within
    // the album's limits.
    [[nodiscard]] LoaderItem *pictureLoad(const QString &url, QSize box,
                                          PictureDecode::Fit fit) const;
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
    // A new load of the first photo's thumbnail, whose picture becomes thumbnail(); the one
    // before is dropped at once.
    [[nodiscard]] LoaderItem *thumbnailLoader();
    // One per photo, made on the first call that finds photos and kept.
    [[nodiscard]] const QList<Photo *> &photos();

Q_SIGNALS:
    void thumbnailArrived();

private:
    [[nodiscard]] QStringList photoUrls() const;

    FeedServicePtr<AlbumRecord> m_service;
    PhotoServices m_services;
    AlbumRecord m_record;
    quint32 m_index = 0;
    bool m_hasThumbnail = false;
    QImage m_thumbnail;
    // The one load whose picture becomes the thumbnail.
    quint64 m_thumbnailLoad = 0;
    QList<Photo *> m_photos;
};
