#pragma once

#include <QList>
#include <QString>

// One picture of an album.
struct PhotoRecord
{
    QString thumbnailUrl;
    // The largest size the viewer shows.
    QString photoUrl;
    QString description;
};

// One photo album, whatever service wrote it.
struct AlbumRecord
{
    QString title;
    // May hold HTML.
    QString description;
    // The service's own count; 0 when the album has no usable data.
    int count = 0;
    QList<PhotoRecord> photos;
};
