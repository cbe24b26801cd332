#pragma once

#include "pages/abstract/ScrollablePage.h"

// The uploads of the official channel.
class OfficialVideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    OfficialVideosPage(Model *model, const QString &pageName, quint32 index = 0);
};
