#include "pages/PhotosPage.h"

#include "model/Model.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/PhotoAlbum.h"
#include "ui/list/PhotoAlbumItem.h"

PhotosPage::PhotosPage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    setRemote(true);
}

void PhotosPage::load(const QVariant &)
{
    AlbumCollection *collection = model()->albumCollection();
    connect(collection, &AlbumCollection::metadataLoaded, this, &PhotosPage::showAlbums,
            Qt::SingleShotConnection);
    collection->loadMeta();
}

void PhotosPage::showAlbums()
{
    // A load again after one that missed albums lists them all afresh.
    clearList();
    AlbumCollection *collection = model()->albumCollection();
    qsizetype listed = 0;
    for (PhotoAlbum *album : collection->albums()) {
        // Albums whose data could not be had are left out.
        if (album->count() != 0) {
            addToList(new PhotoAlbumItem(model(), controller(), album));
            ++listed;
        }
    }
    refreshScroller();
    // None could be had: the page says so rather than show nothing.
    showEmptyPlaceholder(listed == 0, QStringLiteral("QXPhotosLargeIcon.png"),
                         texts().text(QStringLiteral("No Photos")));
    if (collection->missedSome())
        loadAgainOnNextVisit();
    loaded();
}
