#include "pages/TwitterDetailsPage.h"

TwitterDetailsPage::TwitterDetailsPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
