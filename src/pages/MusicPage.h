#pragma once

#include "pages/abstract/ScrollablePage.h"

// The playable tracks, one row each; a row opens the song page on its track.
class MusicPage : public ScrollablePage
{
    Q_OBJECT

public:
    MusicPage(Model *model, const QString &pageName, quint32 index = 0);
};
