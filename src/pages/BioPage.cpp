#include "pages/BioPage.h"

BioPage::BioPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
