#pragma once

#include "pages/abstract/ScrollablePage.h"

// The photos of one album as a grid of square thumbnails; its index is the album's position.
class PhotoAlbumPage : public ScrollablePage
{
    Q_OBJECT

public:
    PhotoAlbumPage(Model *model, const QString &pageName, quint32 index = 0);
};
