#pragma once

#include "pages/abstract/ScrollablePage.h"

// The artist's outside sites; a row opens its site in the browser.
class SitesPage : public ScrollablePage
{
    Q_OBJECT

public:
    SitesPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);
};
