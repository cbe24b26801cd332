#include "pages/ShowDetailsPage.h"

ShowDetailsPage::ShowDetailsPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
