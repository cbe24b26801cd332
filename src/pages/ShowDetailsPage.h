#pragma once

#include "pages/abstract/ScrollablePage.h"

// Date, venue, address, description and links of one show.
class ShowDetailsPage : public ScrollablePage
{
    Q_OBJECT

public:
    ShowDetailsPage(Model *model, const QString &pageName, quint32 index = 0);
};
