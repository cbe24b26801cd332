#pragma once

#include "pages/abstract/ScrollablePage.h"

// The featured videos and the rows that lead to the official and fan videos.
class VideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    VideosPage(Model *model, const QString &pageName, quint32 index = 0);
};
