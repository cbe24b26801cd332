#pragma once

#include "pages/abstract/ScrollablePage.h"

// The tweets of one timeline; a tweet opens its web page in the browser.
class TwitterDetailsPage : public ScrollablePage
{
    Q_OBJECT

public:
    TwitterDetailsPage(Model *model, const QString &pageName, quint32 index = 0);
};
