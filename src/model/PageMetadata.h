#pragma once

#include <QString>
#include <QVariantList>

// Name, title and depth level of a page. The level orders page transitions: a deeper page
// slides in from the right.
class PageMetadata
{
public:
    // Tab positions below this one are top-level pages when the bar overflows into More.
    static constexpr int MAX_TOP_LEVEL_TAB = 4;
    // A bar with at most this many entries shows every tab itself.
    static constexpr int MAX_TABS_WITHOUT_MORE = 5;

    // tabBarButtons: the app module's filtered tab list, blanks kept in their places.
    explicit PageMetadata(const QString &pageName, const QVariantList &tabBarButtons = {});

    [[nodiscard]] static QString defaultTitle(const QString &pageName);
    [[nodiscard]] static int defaultLevel(const QString &pageName);

    QString name;
    QString title;
    int level = 0;
};
