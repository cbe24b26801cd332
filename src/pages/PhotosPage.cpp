#include "pages/PhotosPage.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/Model.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/IPhotoAlbum.h"
#include "ui/list/PhotoAlbumItem.h"
#include "utils/LibBitmap.h"

PhotosPage::PhotosPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
    setRemote(true);
}

void PhotosPage::load(const QVariant &)
{
    AlbumCollection *collection = model()->albumCollection();
    collection->listenOnce(AlbumCollection::METADATA_LOADED, this,
                           [this](Event &) { showAlbums(); });
    collection->loadMeta();
}

bool PhotosPage::showsPlaceholder() const
{
    return m_placeholder && m_placeholder->isVisibleTo(this);
}

void PhotosPage::showAlbums()
{
    qsizetype listed = 0;
    for (IPhotoAlbum *album : model()->albumCollection()->albums()) {
        // Albums whose data could not be had are left out.
        if (album->count() != 0) {
            addToList(new PhotoAlbumItem(model(), album));
            ++listed;
        }
    }
    refreshScroller();
    // None could be had: the page says so rather than show nothing.
    if (listed == 0) {
        if (!m_placeholder) {
            m_placeholder = new EmptyPagePlaceholder(
                model(), new LibBitmap(QStringLiteral("QXPhotosLargeIcon.png")),
                texts().text(QStringLiteral("No Photos")));
            addChild(m_placeholder);
        }
        m_placeholder->setVisible(true);
    } else if (m_placeholder) {
        m_placeholder->setVisible(false);
    }
    loaded();
}
