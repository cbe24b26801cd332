#pragma once

#include "pages/abstract/ScrollablePage.h"

// The videos of one fan tag.
class TaggedVideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    TaggedVideosPage(Model *model, const QString &pageName, quint32 index = 0);
};
