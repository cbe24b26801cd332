#include "pages/SitesPage.h"

SitesPage::SitesPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
