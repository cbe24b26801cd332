#include "pages/VideoDetailsPage.h"

VideoDetailsPage::VideoDetailsPage(Model *model, const QString &pageName, quint32 index)
    : BasePage(model, pageName, index)
{
}
