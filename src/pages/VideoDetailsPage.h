#pragma once

#include "pages/abstract/BasePage.h"

// One video's picture, title and figures; the picture opens the video in the browser.
class VideoDetailsPage : public BasePage
{
    Q_OBJECT

public:
    VideoDetailsPage(Model *model, const QString &pageName, quint32 index = 0);
};
