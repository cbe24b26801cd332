#include "pages/PhotoAlbumPage.h"

PhotoAlbumPage::PhotoAlbumPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
