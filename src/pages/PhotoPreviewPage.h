#pragma once

#include "pages/abstract/ScrollablePage.h"

// The photo viewer: one photo fitted to the page, with previous and next controls.
class PhotoPreviewPage : public ScrollablePage
{
    Q_OBJECT

public:
    PhotoPreviewPage(Model *model, const QString &pageName, quint32 index = 0);
};
