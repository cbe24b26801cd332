/*
 * Drives a BottomTabBar on a real Stage window with simulated mouse input, and checks its tabs,
 * icons, highlight and page requests. A bar is built in two steps, requestUpdate() to read the
 * modules and initTabBar() to build the buttons, which makeBar() runs in that order. Module data
 * comes from m_modules through a callback, or from a ModuleFixture where loading itself is tested.
 * Taps travel through the stage's viewport to the bar and the controller, whose GOTO events the
 * listener from init() collects in m_requests. init() and cleanup() give each test a new
 * controller and stage.
 */
#include "ModuleFixture.h"
#include "TestSupport.h"

#include "controller/Controller.h"
#include "display/BottomTabBar.h"
#include "events/GotoEvent.h"
#include "events/TransitionEvent.h"
#include "model/PageTypes.h"
#include "platform/Bitmap.h"
#include "platform/Stage.h"
#include "ui/TabBarButton.h"
#include "utils/LibBitmap.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

namespace {

// An empty name becomes a null entry, which is how a test puts a blank into the tab list.
QVariantList entries(const QStringList &names)
{
    QVariantList list;
    for (const QString &name : names)
        list.append(name.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(name));
    return list;
}

QStringList labels(const QList<TabBarButton *> &tabs)
{
    QStringList out;
    for (const TabBarButton *tab : tabs)
        out.append(tab->btnLabel());
    return out;
}

} // namespace

class TestTabBar : public QObject
{
    Q_OBJECT

private:
    // Declared before m_stage, so it is destroyed after it if cleanup() hasn't run: the bars on
    // the stage are handed a plain pointer to it.
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Stage> m_stage;
    // Module data by page name, plus "app" for the tab list. The bar's callback reads it at the
    // time of the call, so a test changes it before makeBar().
    QHash<QString, QVariantMap> m_modules;
    QStringList m_requests;

    BottomTabBar *makeBar(const QStringList &tabs)
    {
        m_modules.insert(QStringLiteral("app"), {{QStringLiteral("tabBarButtons"), entries(tabs)}});
        auto *bar = new BottomTabBar(m_controller.get(), BarModules([this](const QString &page) {
                                         return m_modules.value(page);
                                     }));
        m_stage->root()->addChild(bar);
        bar->setY(ResizeUtil::getScreenHeight() - BottomTabBar::currentStandardHeight());
        bar->requestUpdate();
        bar->initTabBar();
        return bar;
    }

    QPoint centreOf(View *view) const
    {
        // Goes from the view's own coordinates to the scene's and from there to the viewport's,
        // which mouse events use.
        return m_stage->mapFromScene(view->mapToScene(view->bounds().center()));
    }

    void tap(View *view)
    {
        // Press and release at one point. The event goes to the viewport and not to the view, so
        // position and hit testing are covered as well.
        QTest::mouseClick(m_stage->viewport(), Qt::LeftButton, {}, centreOf(view));
    }

private Q_SLOTS:
    void init()
    {
        // The bar's position and tab shares derive from this size, so it is set before a stage or
        // bar is made: five tabs get 480 / 5 = 96 each.
        ResizeUtil::setScreenSize(QSize(480, 800));
        m_controller = std::make_unique<Controller>();
        m_controller->listen<GotoEvent>(GotoEvent::GOTO, this,
                                        [this](GotoEvent &e) { m_requests.append(e.page); });
        // The same test object serves all the test functions, so what an earlier one recorded has
        // to go.
        m_requests.clear();
        m_stage = std::make_unique<Stage>(QSize(480, 800));
        m_stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_stage.get()));
        m_modules.clear();
        const QStringList pages
            = {PageTypes::HOME,   PageTypes::MUSIC, PageTypes::VIDEOS, PageTypes::TWITTER,
               PageTypes::PHOTOS, PageTypes::SHOWS, PageTypes::SITES,  PageTypes::STORE};
        for (const QString &page : pages) {
            // A copy, so that the page name stays as the map's key: "music" gives the title
            // "Music".
            QString title = page;
            title[0] = title[0].toUpper();
            m_modules.insert(page, {{QStringLiteral("tabBarTitle"), title}});
        }
        // A title that differs from the page name shows that labels come from tabBarTitle.
        m_modules.insert(PageTypes::BIOGRAPHY,
                         {{QStringLiteral("tabBarTitle"), QStringLiteral("Bio")}});
    }

    void cleanup()
    {
        // The stage goes first, with bars that point to the controller.
        m_stage.reset();
        m_controller.reset();
    }

    void tabsFollowTheList_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("expected");
        // "withData" lists the pages for which the bar holds button data, which can be more than
        // those with a tab.
        QTest::addColumn<QStringList>("withData");

        QTest::addRow("five entries")
            << QStringList {"home", "music", "videos", "twitter", "photos"}
            << QStringList {"Home", "Music", "Videos", "Twitter", "Photos"}
            << QStringList {"home", "music", "videos", "twitter", "photos"};
        QTest::addRow("six entries")
            << QStringList {"home", "music", "videos", "twitter", "photos", "shows"}
            << QStringList {"Home", "Music", "Videos", "Twitter", "More"}
            << QStringList {"home", "music", "videos", "twitter"};
        // The blank uses up one of the four places before More, leaving three page tabs. Photos
        // has no tab, yet its data is held.
        QTest::addRow("six, second empty")
            << QStringList {"home", "", "videos", "twitter", "photos", "shows"}
            << QStringList {"Home", "Videos", "Twitter", "More"}
            << QStringList {"home", "videos", "twitter", "photos"};
        QTest::addRow("five with a blank")
            << QStringList {"music", "", "biography", "store", "sites"}
            << QStringList {"Music", "Bio", "Store", "Sites"}
            << QStringList {"music", "biography", "store", "sites"};
        QTest::addRow("empty list") << QStringList {} << QStringList {} << QStringList {};
    }

    void tabsFollowTheList()
    {
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, withData);

        BottomTabBar *bar = makeBar(tabs);
        QCOMPARE(labels(bar->controllers()), expected);
        QStringList dataKeys = bar->buttonData().keys();
        dataKeys.sort();
        withData.sort();
        QCOMPARE(dataKeys, withData);

        // Equal shares side by side; the first tab is lit whatever page it stands for.
        const QList<TabBarButton *> tabButtons = bar->controllers();
        for (qsizetype i = 0; i < tabButtons.size(); ++i) {
            // Four tabs, for example, stand at 0, 120, 240 and 360.
            QCOMPARE(tabButtons[i]->x(), i * 480.0 / tabButtons.size());
            QCOMPARE(tabButtons[i]->isLit(), i == 0);
            QCOMPARE(tabButtons[i]->isActive(), i == 0);
        }
        QCOMPARE(bar->height(), BottomTabBar::currentStandardHeight());
    }

    void builtinIconWhenTheModuleNamesNone_data()
    {
        QTest::addColumn<QVariant>("url");
        // An invalid variant means that the key is left out of the module; the next row has the
        // key with an empty string.
        QTest::addRow("missing") << QVariant();
        QTest::addRow("empty") << QVariant(QString());
    }

    void builtinIconWhenTheModuleNamesNone()
    {
        QFETCH(QVariant, url);
        if (url.isValid())
            m_modules[PageTypes::MUSIC].insert(QStringLiteral("tabBarImageURL"), url);
        BottomTabBar *bar = makeBar({PageTypes::HOME, PageTypes::MUSIC});
        QCOMPARE(bar->buttonData().value(PageTypes::MUSIC).builtinIcon,
                 QStringLiteral("QXMusicTabBarIcon.png"));
        QVERIFY(!bar->buttonData().value(PageTypes::MUSIC).picture);

        // The default look is the built-in icon's shape in flat grey.
        TabBarButton *tab = bar->controllers().at(1);
        const int side = qCeil(TabBarButton::iconSide());
        const QImage icon
            = LibBitmap::image(QStringLiteral("QXMusicTabBarIcon.png"), QSize(side, side));
        // ARGB32 doesn't multiply colours by alpha, so a pixel's colour can be read directly. The
        // scaling makes both images the same size for a comparison pixel by pixel.
        const QImage look = Bitmap::capture(tab->btnDefault())
                                .convertToFormat(QImage::Format_ARGB32)
                                .scaled(side, side);
        int opaque = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int expectedAlpha = qAlpha(icon.pixel(x, y));
                const QRgb got = look.pixel(x, y);
                QVERIFY2(qAbs(qAlpha(got) - expectedAlpha) <= 8,
                         qPrintable(QStringLiteral("alpha at %1,%2").arg(x).arg(y)));
                // Colour is compared at full alpha only, since rounding can shift it where a pixel
                // is partly transparent.
                if (expectedAlpha == 255) {
                    ++opaque;
                    QCOMPARE(got & 0xFFFFFF, QRgb(TabBarButton::DEFAULT_COLOR));
                }
            }
        }
        // Demands that over a tenth of the pixels were opaque; a blank icon would otherwise pass
        // the loop without one colour check.
        QVERIFY(opaque > side * side / 10);
    }

    void moduleIconLoadsWithTheContent()
    {
        // A blue picture, opaque on its left half only.
        QImage picture(60, 60, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 30; ++x)
                picture.setPixel(x, y, qRgba(0, 0, 255, 255));
        ModuleFixture store;
        const QString url = store.writeImage(QStringLiteral("musicTab.png"), picture);
        store.writeModule(QStringLiteral("QXApp"),
                          {{QStringLiteral("tabBarButtons"),
                            QVariantList {QStringLiteral("QXHome"), QStringLiteral("QXMusic")}}});
        store.writeModule(QStringLiteral("QXHome"), {{QStringLiteral("tabBarTitle"), "Home"}});
        store.writeModule(
            QStringLiteral("QXMusic"),
            {{QStringLiteral("tabBarTitle"), "Songs"}, {QStringLiteral("tabBarImageURL"), url}});
        QVERIFY(store.load());

        // Read when the modules have loaded, built once the content has.
        auto *bar = new BottomTabBar(store.controller(), BarModules(store.model()));
        m_stage->root()->addChild(bar);
        bar->requestUpdate();
        // The picture is known once the modules are read, before loadContent(); the buttons have
        // to wait until after it.
        QVERIFY(bar->buttonData().value(PageTypes::MUSIC).picture);
        QVERIFY(store.loadContent());
        bar->initTabBar();

        QCOMPARE(labels(bar->controllers()), (QStringList {"Home", "Songs"}));
        const int side = qCeil(TabBarButton::iconSide());
        const QImage look = Bitmap::capture(bar->controllers().at(1)->btnDefault())
                                .convertToFormat(QImage::Format_ARGB32)
                                .scaled(side, side);
        // A quarter across lies in the opaque half, where blue has turned grey; three quarters
        // across lies in the clear half.
        QCOMPARE(look.pixel(side / 4, side / 2), qRgba(0x99, 0x99, 0x99, 255));
        QCOMPARE(qAlpha(look.pixel(side * 3 / 4, side / 2)), 0);

        // Locked by the store's controller during a transition.
        store.controller()->startPageTransition();
        tap(bar->controllers().at(1));
        QVERIFY(!bar->controllers().at(1)->isLit());
        // The bar points to the controller of store, a local that ends here, while the stage lives
        // on until cleanup(). It has to go first.
        delete bar;
    }

    void iconsAreUsedByTheirAlphaAlone()
    {
        // A red icon, opaque on its left half only.
        const int side = qCeil(TabBarButton::iconSide());
        QImage icon(side, side, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side / 2; ++x)
                icon.setPixel(x, y, qRgba(255, 0, 0, 255));
        // Stands alone, without bar or stage; 96 is a fifth of the 480 wide screen.
        TabBarButton tab(96, BottomTabBar::currentStandardHeight());
        tab.initButton(icon, QStringLiteral("Red"));

        const QImage flat
            = Bitmap::capture(tab.btnDefault()).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(flat.pixel(2, side / 2), qRgba(0x99, 0x99, 0x99, 255));
        QCOMPARE(qAlpha(flat.pixel(side - 3, side / 2)), 0);

        // Lit: white at the gradient's start (top left), blue further on, cyan at the end.
        tab.setActive();
        const QImage lit = Bitmap::capture(tab.btnActive()).convertToFormat(QImage::Format_ARGB32);
        const QRgb start = lit.pixel(0, 0);
        QVERIFY(qRed(start) > 200 && qGreen(start) > 200 && qBlue(start) > 200);
        // The last opaque column in the bottom row, about halfway along the gradient, where it is
        // blue.
        const QRgb bottom = lit.pixel(side / 2 - 1, side - 1);
        QVERIFY2(qRed(bottom) < 30 && qBlue(bottom) > 230, qPrintable(QString::number(bottom, 16)));
        QCOMPARE(qAlpha(lit.pixel(side - 3, side / 2)), 0);
        // The icon's right half is clear, so the cyan end is read from the fill itself, near its
        // bottom right corner.
        QCOMPARE(TabBarButton::litFill(255).pixel(254, 254) & 0xFFFFFF, QRgb(0x00FFFF));
    }

    void tapsMoveTheHighlightExceptLinkPages()
    {
        // Six entries leave four pages and More: index 2 is the store and 4 is More.
        BottomTabBar *bar = makeBar({"home", "music", "store", "twitter", "photos", "shows"});
        const QList<TabBarButton *> tabs = bar->controllers();
        QCOMPARE(labels(tabs), (QStringList {"Home", "Music", "Store", "Twitter", "More"}));

        tap(tabs[1]);
        QCOMPARE(m_requests, QStringList {PageTypes::MUSIC});
        QVERIFY(tabs[1]->isActive() && tabs[1]->isLit());
        QVERIFY(!tabs[0]->isActive() && !tabs[0]->isLit());

        // The store opens its link; the lit tab stays where it was.
        tap(tabs[2]);
        QCOMPARE(m_requests.last(), PageTypes::STORE);
        QVERIFY(tabs[1]->isLit());
        QVERIFY(!tabs[2]->isLit() && !tabs[2]->isActive());

        tap(tabs[4]);
        QCOMPARE(m_requests.last(), PageTypes::MORE);
        QCOMPARE(m_controller->currentRequest().id, 0u);
        QVERIFY(tabs[4]->isActive());
        QVERIFY(!tabs[1]->isLit());

        // Tapping the lit tab again keeps it lit; the controller refuses the page it shows.
        const qsizetype before = m_requests.size();
        tap(tabs[4]);
        QVERIFY(tabs[4]->isLit());
        QCOMPARE(m_requests.size(), before);
    }

    void touchLightsTheTabUnderIt()
    {
        BottomTabBar *bar = makeBar({"home", "music", "videos"});
        const QList<TabBarButton *> tabs = bar->controllers();
        QWidget *viewport = m_stage->viewport();

        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(tabs[1]));
        QVERIFY(tabs[1]->isLit());
        QTest::mouseMove(viewport, centreOf(tabs[2]));
        QVERIFY(!tabs[1]->isLit());
        QVERIFY(tabs[2]->isLit());
        // Released on another tab than it began on: no tap, nothing stays lit but the first.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(tabs[2]));
        QVERIFY(m_requests.isEmpty());
        QVERIFY(!tabs[2]->isLit());
        QVERIFY(tabs[0]->isLit() && tabs[0]->isActive());

        // The active tab stays lit while a touch rolls over and off it.
        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(tabs[0]));
        QTest::mouseMove(viewport, centreOf(tabs[1]));
        QVERIFY(tabs[0]->isLit());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(tabs[1]));
    }

    void noTouchesDuringATransition()
    {
        BottomTabBar *bar = makeBar({"home", "music", "videos"});
        const QList<TabBarButton *> tabs = bar->controllers();

        m_controller->startPageTransition();
        tap(tabs[1]);
        QVERIFY(m_requests.isEmpty());
        QVERIFY(!tabs[1]->isLit());
        QVERIFY(tabs[0]->isActive());

        // The same tap now works, so it was the transition alone that held it back.
        m_controller->endPageTransition();
        tap(tabs[1]);
        QCOMPARE(m_requests, QStringList {PageTypes::MUSIC});
        QVERIFY(tabs[1]->isActive());
    }
};

// Makes a full QApplication, which the stage's widgets need.
QTEST_MAIN(TestTabBar)
#include "tst_tabbar.moc"
