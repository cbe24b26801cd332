#pragma once

#include "ui/photos/SquarePicture.h"

#include <QPointer>

class PhotoAlbum;

// An album's thumbnail in its row: the album's thumbnail picture in a square, shown as soon as
// the album has it.
class AlbumCover : public SquarePicture
{
    Q_OBJECT

public:
    AlbumCover(PhotoAlbum *album, int side, View *parent = nullptr);

private:
    void showThumbnail();

    QPointer<PhotoAlbum> m_album;
};
