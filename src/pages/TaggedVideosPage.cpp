#include "pages/TaggedVideosPage.h"

TaggedVideosPage::TaggedVideosPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
