#include "pages/ShowsPage.h"

ShowsPage::ShowsPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
