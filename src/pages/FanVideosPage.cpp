#include "pages/FanVideosPage.h"

FanVideosPage::FanVideosPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
