#pragma once

#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The module name lists of the app and home modules, turned into page names of main page types.
class ModuleLists
{
public:
    ModuleLists() = delete;

    // Each non-empty entry becomes its page name and stays only for a main page type; an empty
    // or null entry stays in its place as null.
    [[nodiscard]] static QVariantList filterPageTypes(const QVariantList &entries);
    // Filters the app module's tabBarButtons and every row of the home module's buttons; a row
    // that is not a list becomes an empty list.
    static void filter(QMap<QString, QVariantMap> &modules);
};
