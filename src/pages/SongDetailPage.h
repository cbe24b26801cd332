#pragma once

#include "pages/abstract/BasePage.h"

// The music player: one track with its artwork, transport controls and purchase links.
class SongDetailPage : public BasePage
{
    Q_OBJECT

public:
    SongDetailPage(Model *model, const QString &pageName, quint32 index = 0);
};
