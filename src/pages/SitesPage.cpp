/*
 * Adds one row to the list for each record under the model's "descriptions", in their order,
 * taking its title and link; without a model or records the list stays empty.
 */
#include "pages/SitesPage.h"

#include "model/Model.h"
#include "ui/list/SitesItem.h"

SitesPage::SitesPage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    const QVariantList sites
        = model ? model->sites().value(QStringLiteral("descriptions")).toList() : QVariantList();
    for (const QVariant &site : sites) {
        const QVariantMap record = site.toMap();
        addToList(new SitesItem(model, controller, record.value(QStringLiteral("title")).toString(),
                                record.value(QStringLiteral("link")).toString()));
    }
}
