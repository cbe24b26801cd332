#include "ui/photos/AlbumCover.h"

#include "model/photos/IPhotoAlbum.h"

AlbumCover::AlbumCover(IPhotoAlbum *album, int side, View *parent)
    : SquarePicture(side, parent), m_album(album)
{
    showThumbnail();
    connect(album, &IPhotoAlbum::thumbnailArrived, this, &AlbumCover::showThumbnail);
}

void AlbumCover::showThumbnail()
{
    if (m_album && !m_album->thumbnail().isNull())
        showPicture(m_album->thumbnail());
}
