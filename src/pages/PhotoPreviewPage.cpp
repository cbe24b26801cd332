#include "pages/PhotoPreviewPage.h"

PhotoPreviewPage::PhotoPreviewPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
