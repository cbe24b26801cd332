/*
 * Lays out one album as a thumbnail grid. load() goes straight to showAlbum() if the collection
 * has its data, else it waits for metadataLoaded. showAlbum() looks the album up by pageID() and
 * reaches loaded() even when there is none.
 */
#include "pages/PhotoAlbumPage.h"

#include "model/Model.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/PhotoAlbum.h"
#include "platform/PictureNetwork.h"
#include "ui/photos/PhotoThumb.h"
#include "utils/ResizeUtil.h"

PhotoAlbumPage::PhotoAlbumPage(Model *model, Controller *controller, const QString &pageName,
                               quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    setRemote(true);
}

QPointF PhotoAlbumPage::thumbnailPosition(qsizetype i, int thumbSize, int spacing)
{
    // Size 100 and spacing 10 give a step of 105, so thumbnail 5, in column 1 and row 1, stands at
    // 110, 110.
    const qreal step = thumbSize + spacing / 2.0;
    return {step * qreal(i % COLUMNS) + spacing / 2.0, step * qreal(i / COLUMNS) + spacing / 2.0};
}

void PhotoAlbumPage::load(const QVariant &)
{
    AlbumCollection *collection = model()->albumCollection();
    if (collection->isDataLoaded()) {
        showAlbum();
        return;
    }
    // Connected before loadMeta(), so a signal sent during that call is not missed; single-shot,
    // so a later one does not build the grid again.
    connect(collection, &AlbumCollection::metadataLoaded, this, &PhotoAlbumPage::showAlbum,
            Qt::SingleShotConnection);
    collection->loadMeta();
}

void PhotoAlbumPage::showAlbum()
{
    // A load again after one that missed pictures builds the grid afresh: the pictures it had
    // come from the disk cache.
    clearList();
    m_album = model()->albumCollection()->album(pageID());
    if (m_album) {
        setTitle(m_album->title());
        const int width = int(ResizeUtil::getScreenWidth());
        const int size = PhotoThumb::THUMB_SIZE(width);
        const int spacing = PhotoThumb::SPACING(width);
        const QList<PhotoThumb *> thumbs
            = PhotoThumb::grid(m_album, controller(), model()->pictureNetwork(), size,
                               [this] { loadAgainOnNextVisit(); });
        for (qsizetype i = 0; i < thumbs.size(); ++i) {
            thumbs.at(i)->setPos(thumbnailPosition(i, size, spacing));
            addChildWithScroll(thumbs.at(i));
        }
    }
    refreshScroller();
    loaded();
}
