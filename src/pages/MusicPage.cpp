#include "pages/MusicPage.h"

MusicPage::MusicPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
