/*
 * Reads modules through one lookup function, whether it wraps the store or comes from the caller.
 */
#include "display/BarModules.h"

#include "model/Model.h"

// The lambda keeps the bare pointer, so the store must outlive this object and its copies.
BarModules::BarModules(Model *store)
    : m_store(store),
      m_lookup([store](const QString &pageName) { return store->moduleForPage(pageName); })
{
}

BarModules::BarModules(Lookup lookup) : m_lookup(std::move(lookup)) { }

QVariantMap BarModules::module(const QString &pageName) const
{
    return m_lookup ? m_lookup(pageName) : QVariantMap();
}

QVariantMap BarModules::app() const
{
    return module(QStringLiteral("app"));
}

QStringList BarModules::tabBarButtons() const
{
    QStringList names;
    const QVariantList entries = app().value(QStringLiteral("tabBarButtons")).toList();
    // Blank entries keep their place, so positions and length match the module's list.
    for (const QVariant &entry : entries)
        names.append(entry.isNull() ? QString() : entry.toString());
    return names;
}
