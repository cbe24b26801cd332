/*
 * Shows an album's thumbnail at once when the album already has it, and again whenever the album
 * announces one.
 */
#include "ui/photos/AlbumCover.h"

#include "model/photos/PhotoAlbum.h"

AlbumCover::AlbumCover(PhotoAlbum *album, int side, View *parent)
    : SquarePicture(side, parent), m_album(album)
{
    showThumbnail();
    connect(album, &PhotoAlbum::thumbnailArrived, this, &AlbumCover::showThumbnail);
}

void AlbumCover::showThumbnail()
{
    if (m_album && !m_album->thumbnail().isNull())
        showPicture(m_album->thumbnail());
}
