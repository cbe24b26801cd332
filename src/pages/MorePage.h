#pragma once

#include "pages/abstract/ScrollablePage.h"

class MoreItem;

// The tab entries that do not fit the tab bar, from the fifth on, one row each.
class MorePage : public ScrollablePage
{
    Q_OBJECT

public:
    // Entries before this position have a tab of their own.
    static constexpr int FIRST_ENTRY = 4;

    MorePage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    [[nodiscard]] const QList<MoreItem *> &items() const { return m_items; }

private:
    QList<MoreItem *> m_items;
};
