#include "display/BarModules.h"

#include "model/Model.h"

BarModules::BarModules(Lookup lookup) : m_lookup(std::move(lookup)) { }

QVariantMap BarModules::module(const QString &pageName) const
{
    if (m_lookup)
        return m_lookup(pageName);
    const Model *model = Model::instance();
    return model ? model->moduleForPage(pageName) : QVariantMap();
}

QVariantMap BarModules::app() const
{
    return module(QStringLiteral("app"));
}

QStringList BarModules::tabBarButtons() const
{
    QStringList names;
    const QVariantList entries = app().value(QStringLiteral("tabBarButtons")).toList();
    for (const QVariant &entry : entries)
        names.append(entry.isNull() ? QString() : entry.toString());
    return names;
}
