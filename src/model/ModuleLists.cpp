/*
 * Turns stored module names into page names inside the decoded modules themselves, running the app
 * module's single list and the rows of the home module's nested list through one helper.
 */
#include "model/ModuleLists.h"

#include "model/PageTypes.h"

QVariantList ModuleLists::filterPageTypes(const QVariantList &entries)
{
    QVariantList out;
    for (const QVariant &entry : entries) {
        const QString name = entry.toString();
        if (entry.isNull() || name.isEmpty()) {
            out.append(QVariant::fromValue(nullptr));
            continue;
        }
        const QString page = PageTypes::pageName(name);
        if (PageTypes::isMainPageType(page))
            out.append(page);
    }
    return out;
}

void ModuleLists::filter(QMap<QString, QVariantMap> &modules)
{
    const QString tabs = QStringLiteral("tabBarButtons");
    auto app = modules.find(QStringLiteral("app"));
    // An app module without this key gains an empty list here, while a home module without its own
    // key is left as it is.
    if (app != modules.end())
        app->insert(tabs, filterPageTypes(app->value(tabs).toList()));

    const QString buttons = QStringLiteral("buttons");
    auto home = modules.find(QStringLiteral("home"));
    if (home == modules.end() || !home->contains(buttons))
        return;
    // toList() gives a copy, so the filtered rows take effect only once they are inserted back
    // below.
    QVariantList rows = home->value(buttons).toList();
    for (QVariant &row : rows) {
        row = row.typeId() == QMetaType::QVariantList ? filterPageTypes(row.toList())
                                                      : QVariantList();
    }
    home->insert(buttons, rows);
}
