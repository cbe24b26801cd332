#pragma once

#include "display/BarModules.h"
#include "events/EventDispatcher.h"
#include "platform/View.h"

#include <QHash>
#include <QImage>
#include <QList>

#include <memory>

class Controller;
class DynamicImage;
class Shape;
class TabBarButton;

// The bar across the bottom: a tab for each of the first entries of the app module's tab list,
// and a "More" tab when the list is too long to fit. It takes no touches while a page comes in.
class BottomTabBar : public View
{
    Q_OBJECT

public:
    static inline const QString MORE_LABEL = QStringLiteral("More");
    static inline const QString MORE_ICON = QStringLiteral("QXMoreTabBarIcon.png");
    // A list this long or shorter shows every entry as a tab.
    static constexpr int MAX_TABS = 5;
    // Of a longer list, the first this many non-empty entries get tab data.
    static constexpr int TABS_BEFORE_MORE = 4;

    // The label and icon of one tab. The icon is the module's own picture, loaded with the rest
    // of the content, or a built-in one.
    struct TabData
    {
        QString title;
        QString builtinIcon;
        std::shared_ptr<DynamicImage> picture;
        // The icon's look scaled to a square of that side.
        [[nodiscard]] QImage mask(int side) const;
    };

    [[nodiscard]] static qreal currentStandardHeight();
    // The built-in icon of a page type that can have a tab; empty for any other.
    [[nodiscard]] static QString builtinIcon(const QString &pageType);

    BottomTabBar(Controller *controller, BarModules modules, View *parent = nullptr);

    void requestUpdate();
    void initTabBar();

    [[nodiscard]] QList<TabBarButton *> controllers() const { return m_controllers; }
    // The tab that opens the page type; null when it has none.
    [[nodiscard]] TabBarButton *tabFor(const QString &pageType) const
    {
        return m_tabsByPage.value(pageType);
    }
    [[nodiscard]] QHash<QString, TabData> buttonData() const { return m_buttonData; }
    [[nodiscard]] QVariantMap appData() const { return m_appData; }
    [[nodiscard]] View *barImage() const { return m_barImage; }
    [[nodiscard]] Shape *barColor() const { return m_barColor; }

private:
    void addTab(const QString &pageType, const TabData &data, qreal width);
    void setTabStatus(TabBarButton *tab);
    void setLocked(bool locked);

    Controller *m_controller = nullptr;
    BarModules m_modules;

    QVariantMap m_appData;
    QHash<QString, TabData> m_buttonData;
    QList<TabBarButton *> m_controllers;
    QHash<QString, TabBarButton *> m_tabsByPage;

    View *m_barImage = nullptr;
    Shape *m_barColor = nullptr;
    View *m_row = nullptr;
};
