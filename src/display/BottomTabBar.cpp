/*
 * Builds the row of tabs along the bottom of the screen from the app module's tab list.
 * requestUpdate gathers titles and pictures by page name, and initTabBar then picks the tabs that
 * fit and creates their buttons. The data must be gathered first, since a tab without any gets an
 * empty title and the built-in icon. initTabBar must run only once per bar, as it adds tabs
 * without removing earlier ones. A tap asks the controller for the tab's page, and the transition
 * events switch touch off and on for the whole row.
 */
#include "display/BottomTabBar.h"

#include "display/BarFill.h"

#include "controller/Controller.h"
#include "events/TransitionEvent.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/TextTable.h"
#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "ui/TabBarButton.h"
#include "utils/DynamicImage.h"
#include "utils/LibBitmap.h"
#include "utils/ResizeUtil.h"

#include <QGuiApplication>
#include <QtMath>

namespace {

bool marksItself(const QString &pageType)
{
    // Link pages open outside the application: the lit tab stays where it was.
    return pageType != PageTypes::STORE && pageType != PageTypes::BROWSER;
}

} // namespace

QImage BottomTabBar::TabData::mask(int side) const
{
    // The module's picture takes precedence over the built-in icon and is stretched to the square,
    // whatever its proportions.
    if (picture)
        return Bitmap::capture(picture.get())
            .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return LibBitmap::image(builtinIcon, QSize(side, side));
}

qreal BottomTabBar::currentStandardHeight()
{
    return ResizeUtil::getResizedHeightDimension(52);
}

QString BottomTabBar::builtinIcon(const QString &pageType)
{
    static const QStringList tabPages
        = {PageTypes::HOME,   PageTypes::MUSIC,     PageTypes::VIDEOS, PageTypes::TWITTER,
           PageTypes::PHOTOS, PageTypes::BIOGRAPHY, PageTypes::SITES,  PageTypes::SHOWS,
           PageTypes::STORE,  PageTypes::BROWSER};
    if (!tabPages.contains(pageType))
        return {};
    return PageTypes::moduleName(pageType) + QStringLiteral("TabBarIcon.png");
}

BottomTabBar::BottomTabBar(Controller *controller, BarModules modules, View *parent)
    : View(parent),
      m_controller(controller),
      m_modules(std::move(modules)),
      m_barImage(new View(this)),
      m_barColor(new Shape(this)),
      m_row(new View(this))
{
    m_row->setAccessibleRole(QAccessible::PageTabList);
    m_barImage->setVisible(false);
}

void BottomTabBar::requestUpdate()
{
    m_appData = m_modules.app();
    const QStringList entries = m_modules.tabBarButtons();
    int nonEmpty = 0;
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            continue;
        // Counted before the icon check, so an entry of an unknown page type still uses up a
        // place. With six filled entries the last two get no data, because the More tab stands for
        // them.
        ++nonEmpty;
        if (nonEmpty > TABS_BEFORE_MORE && entries.size() > MAX_TABS)
            continue;
        const QString icon = builtinIcon(entry);
        if (icon.isEmpty())
            continue;
        const QVariantMap module = m_modules.module(entry);
        TabData data;
        data.title = module.value(QStringLiteral("tabBarTitle")).toString();
        data.builtinIcon = icon;
        const QString url = module.value(QStringLiteral("tabBarImageURL")).toString();
        if (!url.isEmpty())
            data.picture = std::make_shared<DynamicImage>(m_modules.store(), url);
        m_buttonData.insert(entry, data);
    }
}

void BottomTabBar::initTabBar()
{
    const qreal w = ResizeUtil::getScreenWidth();
    const qreal h = currentStandardHeight();
    m_barImage->setVisible(false);
    // The light top edge separates the bar from the page above it.
    BarFill::paint(m_barColor, h, 0x444444, 0.16);

    // Which tabs there are, in order; a null page type stands for the More tab.
    const QStringList entries = m_modules.tabBarButtons();
    const bool overflows = entries.size() > MAX_TABS;
    QStringList tabs;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The More tab takes the fifth position of the list, with blank and unknown entries
        // counted too: of seven entries only the first four can become tabs, and fewer do when one
        // of them has no icon.
        if (overflows && i + 1 == MAX_TABS) {
            tabs.append(QString());
            break;
        }
        if (!builtinIcon(entries.at(i)).isEmpty())
            tabs.append(entries.at(i));
    }

    const qreal share = tabs.isEmpty() ? w : w / tabs.size();
    for (const QString &page : std::as_const(tabs)) {
        if (page.isEmpty())
            addTab(PageTypes::MORE,
                   {TextTable(m_modules.app()).text(MORE_LABEL), MORE_ICON, nullptr}, share);
        else
            addTab(page, m_buttonData.value(page, {QString(), builtinIcon(page), nullptr}), share);
    }
    if (!m_controllers.isEmpty())
        m_controllers.first()->setActive();

    m_controller->listen(TransitionEvent::PAGE_START, this, [this](Event &) { setLocked(true); });
    m_controller->listen(TransitionEvent::PAGE_END, this, [this](Event &) { setLocked(false); });
}

void BottomTabBar::addTab(const QString &pageType, const TabData &data, qreal width)
{
    auto *tab = new TabBarButton(width, currentStandardHeight());
    // The tab is not in the list yet, so the count is the number of tabs to its left: at a width
    // of 80 the third one starts at 160.
    tab->setX(width * m_controllers.size());
    m_row->addChild(tab);
    // The mask is made in device pixels and rounded up: an icon side of 25 at a ratio of 1.5 gives
    // 37.5, hence 38.
    tab->initButton(data.mask(qCeil(TabBarButton::iconSide() * qApp->devicePixelRatio())),
                    data.title);
    m_controllers.append(tab);
    m_tabsByPage.insert(pageType, tab);
    connect(tab, &View::tap, this, [this, tab, pageType] {
        if (marksItself(pageType))
            setTabStatus(tab);
        m_controller->gotoPage(pageType);
    });
}

void BottomTabBar::setTabStatus(TabBarButton *tab)
{
    for (TabBarButton *other : std::as_const(m_controllers)) {
        if (other != tab)
            other->removeActive();
    }
    tab->setActive();
}

void BottomTabBar::setLocked(bool locked)
{
    for (TabBarButton *tab : std::as_const(m_controllers))
        tab->setTouchTarget(!locked);
}
