#include "pages/VideosPage.h"

VideosPage::VideosPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
