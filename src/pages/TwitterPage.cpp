#include "pages/TwitterPage.h"

TwitterPage::TwitterPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
