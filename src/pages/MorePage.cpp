/*
 * Gives each "tabBarButtons" entry from FIRST_ENTRY on a MoreItem; with four entries or fewer, or
 * without a model, no rows are made.
 */
#include "pages/MorePage.h"

#include "model/Model.h"
#include "ui/MoreItem.h"

MorePage::MorePage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    const QVariantList entries
        = model ? model->app().value(QStringLiteral("tabBarButtons")).toList() : QVariantList();
    // Entry 4 lands at 0, entry 5 one row height below it.
    for (qsizetype i = FIRST_ENTRY; i < entries.size(); ++i) {
        auto *item = new MoreItem(entries.at(i).toString(), model, controller);
        // Placed directly: the rows do not extend the list's scroll height.
        item->setY((i - FIRST_ENTRY) * MoreItem::currentRowHeight());
        scrollArea()->addChild(item);
        m_items << item;
    }
}
