#include "pages/OfficialVideosPage.h"

OfficialVideosPage::OfficialVideosPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
