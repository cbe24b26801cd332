#pragma once

#include "pages/abstract/ScrollablePage.h"

class EmptyPagePlaceholder;

// One row per fan tag, each leading to that tag's videos.
class FanVideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    FanVideosPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    // Null when there are tags to list.
    [[nodiscard]] EmptyPagePlaceholder *placeholder() const { return m_placeholder; }

private:
    EmptyPagePlaceholder *m_placeholder = nullptr;
};
