#pragma once

#include "pages/abstract/ScrollablePage.h"

// The configured timelines: the artist's tweets, the mentions and one row per hashtag.
class TwitterPage : public ScrollablePage
{
    Q_OBJECT

public:
    TwitterPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    // The title with its first "%@" replaced by the name.
    [[nodiscard]] static QString fillName(QString title, const QString &name);

private:
    void build();
};
