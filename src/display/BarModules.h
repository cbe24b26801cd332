#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class Model;

// Where the bars read module data: the content store, or records a caller hands in.
class BarModules
{
public:
    using Lookup = std::function<QVariantMap(const QString &pageName)>;

    // Module data and pictures from the store.
    explicit BarModules(Model *store);
    // The caller's own records; pictures have no store to load from.
    explicit BarModules(Lookup lookup);

    // The store pictures load from; null with records of the caller's own.
    [[nodiscard]] Model *store() const { return m_store; }

    [[nodiscard]] QVariantMap module(const QString &pageName) const;
    [[nodiscard]] QVariantMap app() const;
    // The app module's tab list: page names, with empty text for blank entries.
    [[nodiscard]] QStringList tabBarButtons() const;

private:
    Model *m_store = nullptr;
    Lookup m_lookup;
};
