#pragma once

#include "pages/abstract/ScrollablePage.h"

// The upcoming shows, one row each; a row opens its details.
class ShowsPage : public ScrollablePage
{
    Q_OBJECT

public:
    ShowsPage(Model *model, const QString &pageName, quint32 index = 0);
};
