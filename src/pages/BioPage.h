#pragma once

#include "pages/abstract/ScrollablePage.h"

// A picture of the artist above the formatted biography text.
class BioPage : public ScrollablePage
{
    Q_OBJECT

public:
    BioPage(Model *model, const QString &pageName, quint32 index = 0);
};
