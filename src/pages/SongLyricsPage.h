#pragma once

#include "pages/abstract/ScrollablePage.h"

// The lyrics of one track as scrolling formatted text.
class SongLyricsPage : public ScrollablePage
{
    Q_OBJECT

public:
    SongLyricsPage(Model *model, const QString &pageName, quint32 index = 0);
};
