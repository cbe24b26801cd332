#pragma once

#include "pages/abstract/ScrollablePage.h"

class PhotoAlbum;

// The photos of one album as a grid of square thumbnails; its index is the album's position.
class PhotoAlbumPage : public ScrollablePage
{
    Q_OBJECT

public:
    static constexpr int COLUMNS = 4;

    PhotoAlbumPage(Model *model, Controller *controller, const QString &pageName,
                   quint32 index = 0);

    // The album at the page's index, once the albums' data is there.
    [[nodiscard]] PhotoAlbum *album() const { return m_album; }
    void load(const QVariant &params) override;

    // Where the thumbnail at position i stands: four to a row, half a spacing between them
    // and at the left and top.
    [[nodiscard]] static QPointF thumbnailPosition(qsizetype i, int thumbSize, int spacing);

private:
    void showAlbum();

    PhotoAlbum *m_album = nullptr;
};
