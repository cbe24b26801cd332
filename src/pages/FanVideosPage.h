#pragma once

#include "pages/abstract/ScrollablePage.h"

// One row per fan tag; a row opens the videos of that tag.
class FanVideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    FanVideosPage(Model *model, const QString &pageName, quint32 index = 0);
};
