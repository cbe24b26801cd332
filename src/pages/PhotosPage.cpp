#include "pages/PhotosPage.h"

PhotosPage::PhotosPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
