#include "pages/SongLyricsPage.h"

SongLyricsPage::SongLyricsPage(Model *model, const QString &pageName, quint32 index)
    : ScrollablePage(model, pageName, index)
{
}
