#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Where the bars read module data: the content store unless a caller hands in its own records.
class BarModules
{
public:
    using Lookup = std::function<QVariantMap(const QString &pageName)>;

    explicit BarModules(Lookup lookup = {});

    [[nodiscard]] QVariantMap module(const QString &pageName) const;
    [[nodiscard]] QVariantMap app() const;
    // The app module's tab list: page names, with empty text for blank entries.
    [[nodiscard]] QStringList tabBarButtons() const;

private:
    Lookup m_lookup;
};
