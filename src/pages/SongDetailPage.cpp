#include "pages/SongDetailPage.h"

SongDetailPage::SongDetailPage(Model *model, const QString &pageName, quint32 index)
    : BasePage(model, pageName, index)
{
}
