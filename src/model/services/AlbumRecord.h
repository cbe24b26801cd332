#pragma once

#include <QList>
#include <QString>

// One picture of an album.
struct PhotoRecord
{
    // What one album page holds: no answer builds more thumbnails than that.
    static constexpr qsizetype MAX_PER_ANSWER = 500;

    QString thumbnailUrl;
    // The largest size the viewer shows.
    QString photoUrl;
    QString description;
};

// One photo album, whatever service wrote it.
struct AlbumRecord
{
    // Albums of one answer; each keeps at most PhotoRecord::MAX_PER_ANSWER photos.
    static constexpr qsizetype MAX_PER_ANSWER = 100;

    QString title;
    // May hold HTML.
    QString description;
    // The service's own count; 0 when the album has no usable data.
    int count = 0;
    QList<PhotoRecord> photos;
};
