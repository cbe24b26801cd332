#include "ModuleFixture.h"
#include "TestSupport.h"
#include "TouchDriver.h"

#include "app/PreviewRunner.h"
#include "app/Velmora.h"
#include "controller/Controller.h"
#include "display/BottomTabBar.h"
#include "display/PageContainer.h"
#include "display/TopTitleBar.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "pages/abstract/BasePage.h"
#include "platform/Accessibility.h"
#include "platform/Alert.h"
#include "platform/Device.h"
#include "platform/FocusRing.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextLink.h"
#include "ui/TabBarButton.h"
#include "utils/ResizeUtil.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The views as assistive technology and the keyboard meet them, the application's own alerts,
// and, over the shipped sample artist, every page's controls against the accessible objects
// found for them.
namespace {

// A control as pages make them: one touch target that takes its parts' touches.
View *button(View *parent, const QString &name, QRectF area = {0, 0, 80, 40})
{
    auto *view = new View(parent);
    view->setAccessibleRole(QAccessible::Button);
    view->setAccessibleName(name);
    view->setTouchTarget(true);
    view->setMouseChildren(false);
    auto *face = new Shape(view);
    face->drawRect(QRectF(QPointF(), area.size()), Qt::gray);
    view->setPos(area.topLeft());
    return view;
}

QAccessibleInterface *interfaceOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every accessible object below the interface, depth first.
QList<QAccessibleInterface *> descendants(QAccessibleInterface *iface)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        found << child;
        found << descendants(child);
    }
    return found;
}

QStringList namesOf(const QList<QAccessibleInterface *> &list)
{
    QStringList names;
    for (QAccessibleInterface *iface : list)
        names << iface->text(QAccessible::Name);
    return names;
}

void key(Stage *stage, int code, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, code, mods);
    QCoreApplication::sendEvent(stage, &press);
}

// Shown on the screen now: visible up to the root, not faded out, inside the screen.
bool onScreen(const View *view)
{
    for (const View *v = view; v; v = v->parentView()) {
        if (!v->isVisible() || v->alpha() <= 0)
            return false;
    }
    const QRectF area = view->mapRectToScene(view->bounds());
    return area.intersects(QRectF(0, 0, 480, 800)) && area.width() > 1 && area.height() > 1;
}

// The controls a fan sees on the screen: touch targets that take their parts' touches, and
// texts whose links take taps.
QList<View *> controlsOnScreen(View *root)
{
    QList<View *> found;
    QList<View *> todo {root};
    while (!todo.isEmpty()) {
        View *view = todo.takeFirst();
        if (!view->isVisible() && !view->isCulled())
            continue;
        if (const auto *text = qobject_cast<TextField *>(view); text && text->linksActive()) {
            for (TextLink *link : text->linkViews()) {
                if (onScreen(link))
                    found << link;
            }
            continue;
        }
        const bool control = view->isTouchTarget() && !view->mouseChildren();
        if (control && onScreen(view))
            found << view;
        if (!control)
            todo << view->children();
    }
    return found;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private Q_SLOTS:
    void initTestCase() { ResizeUtil::setScreenSize({480, 800}); }
    void cleanup();

    void treeFollowsWhatShows();
    void pressTapsTheView();
    void keyboard();
    void focusRingShowsAllSides_data();
    void focusRingShowsAllSides();
    void alertsQueue();
    void alertTakesEveryTouch();
    void shellAlertsOneAtATime();
    void everyControlOfEveryPage();

private:
    void startShell(bool withSample);
    void settle();

    std::unique_ptr<ManualAnimationDriver> m_driver;
    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<Stage> m_stage;
    Velmora *m_shell = nullptr;
};

void TestAccessibility::cleanup()
{
    while (Alert::closeCurrent()) { }
    m_stage.reset();
    m_shell = nullptr;
    m_device.reset();
    m_controller.reset();
    m_fixture.reset();
    m_storage.reset();
    m_driver.reset();
}

// The stage is a window whose children are the accessible views shown on it, in reading order:
// hidden views and their subtrees are left out, views without a role give their accessible
// parts to their owner, a row culled from painting stays, marked off screen.
void TestAccessibility::treeFollowsWhatShows()
{
    Stage stage(QSize(480, 800));
    auto *bar = new View(stage.root());
    auto *title = new TextField(bar);
    title->setText(QStringLiteral("Music"));
    title->setAccessibleRole(QAccessible::Heading);
    auto *page = new View(stage.root());
    page->setAccessibleRole(QAccessible::Pane);
    page->setAccessibleName(QStringLiteral("Music"));
    auto *list = new View(page);
    list->setAccessibleRole(QAccessible::List);
    QList<View *> rows;
    for (int i = 0; i < 3; ++i) {
        auto *row = button(list, {}, QRectF(0, 50.0 * i, 480, 50));
        row->setAccessibleRole(QAccessible::ListItem);
        row->setAccessibleName({});
        auto *label = new TextField(row);
        label->setText(QStringLiteral("Track %1").arg(i + 1));
        rows << row;
    }
    rows.at(2)->setY(2000);
    rows.at(2)->setCulled(true);
    auto *hidden = button(page, QStringLiteral("Hidden"));
    hidden->setVisible(false);
    // Drawn under the page, read before it.
    bar->setAccessibleOrder(-1);
    stage.root()->addChild(bar);

    QAccessibleInterface *window = interfaceOf(&stage);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->childCount(), 2);
    QCOMPARE(window->child(0)->role(), QAccessible::Heading);
    QCOMPARE(window->child(0)->text(QAccessible::Name), QStringLiteral("Music"));
    QAccessibleInterface *pane = window->child(1);
    QCOMPARE(pane->role(), QAccessible::Pane);
    QCOMPARE(pane->childCount(), 1);
    QAccessibleInterface *listed = pane->child(0);
    QCOMPARE(listed->role(), QAccessible::List);
    QCOMPARE(listed->text(QAccessible::Name), QString());
    // Rows in order, named by their texts; their texts are no objects of their own.
    QCOMPARE(listed->childCount(), 3);
    QCOMPARE(namesOf(descendants(listed)), QStringList({"Track 1", "Track 2", "Track 3"}));
    QCOMPARE(listed->child(1)->role(), QAccessible::ListItem);
    QCOMPARE(listed->child(1)->parent()->object(), list);
    QCOMPARE(listed->indexOfChild(listed->child(2)), 2);
    QVERIFY(!listed->child(0)->state().offscreen);
    QVERIFY(listed->child(2)->state().offscreen);
    QVERIFY(listed->child(2)->state().focusable);

    // Hiding takes the subtree out of the tree; showing brings it back.
    page->setVisible(false);
    QCOMPARE(window->childCount(), 1);
    QVERIFY(!interfaceOf(rows.first())->isValid());
    page->setVisible(true);
    hidden->setVisible(true);
    QCOMPARE(pane->childCount(), 2);

    // States: selected, checked, disabled (a control that takes no touches now).
    rows.at(0)->setAccessibleSelected(true);
    rows.at(1)->setAccessibleChecked(true);
    hidden->setTouchTarget(false);
    QVERIFY(listed->child(0)->state().selected);
    QVERIFY(listed->child(1)->state().checked);
    QVERIFY(pane->child(1)->state().disabled);
    QVERIFY(!listed->child(0)->state().disabled);
}

// The press action taps the view as a finger would, also a row scrolled away; a view that takes
// no touches now takes no press.
void TestAccessibility::pressTapsTheView()
{
    Stage stage(QSize(480, 800));
    View *play = button(stage.root(), QStringLiteral("Play"));
    View *far = button(stage.root(), QStringLiteral("Far"), QRectF(0, 3000, 80, 40));
    QSignalSpy playTaps(play, &View::tap);
    QSignalSpy farTaps(far, &View::tap);
    QAccessibleActionInterface *action = interfaceOf(play)->actionInterface();
    QVERIFY(action);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(playTaps.size(), 1);
    interfaceOf(far)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(farTaps.size(), 1);
    play->setTouchTarget(false);
    QVERIFY(!play->accessiblePress());
    QVERIFY(!interfaceOf(play)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    QCOMPARE(playTaps.size(), 1);
}

// Tab and the arrows move the focus through what takes presses, in reading order, wrapping;
// Enter and Space press; Escape and Backspace ask to go back. The ring shows for the keyboard
// and goes with the first touch.
void TestAccessibility::keyboard()
{
    Stage stage(QSize(480, 800));
    auto *title = new TextField(stage.root());
    title->setText(QStringLiteral("Home"));
    title->setAccessibleRole(QAccessible::Heading);
    View *first = button(stage.root(), QStringLiteral("First"), QRectF(0, 50, 80, 40));
    View *off = button(stage.root(), QStringLiteral("Off"), QRectF(0, 100, 80, 40));
    off->setTouchTarget(false);
    View *gone = button(stage.root(), QStringLiteral("Gone"), QRectF(0, 150, 80, 40));
    gone->setVisible(false);
    View *second = button(stage.root(), QStringLiteral("Second"), QRectF(0, 200, 80, 40));
    QSignalSpy presses(second, &View::tap);
    QSignalSpy back(&stage, &Stage::backRequested);

    stage.setFocusView(title);
    QVERIFY(!stage.isFocusRingShown());
    const QList<std::pair<int, View *>> steps {{Qt::Key_Tab, first},   {Qt::Key_Tab, second},
                                               {Qt::Key_Tab, first},   {Qt::Key_Backtab, second},
                                               {Qt::Key_Up, first},    {Qt::Key_Down, second},
                                               {Qt::Key_Right, first}, {Qt::Key_Left, second}};
    for (const auto &[code, expected] : steps) {
        key(&stage, code);
        QCOMPARE(stage.focusView(), expected);
    }
    QVERIFY(stage.isFocusRingShown());
    key(&stage, Qt::Key_Return);
    key(&stage, Qt::Key_Space);
    key(&stage, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(presses.size(), 3);
    key(&stage, Qt::Key_Escape);
    key(&stage, Qt::Key_Backspace);
    QCOMPARE(back.size(), 2);

    TouchDriver touch(&stage);
    touch.press({400, 700});
    touch.release({400, 700});
    QVERIFY(!stage.isFocusRingShown());
    QCOMPARE(stage.focusView(), second);
    // A focused view being deleted takes the ring with it safely.
    delete second;
    QVERIFY(!stage.focusView());
    key(&stage, Qt::Key_Tab);
    QCOMPARE(stage.focusView(), first);
}

void TestAccessibility::focusRingShowsAllSides_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("inside");
    QTest::newRow("button amid the screen") << QRectF(200, 300, 80, 40) << false;
    QTest::newRow("row across the screen's width") << QRectF(0, 300, 480, 60) << true;
    QTest::newRow("row at the screen's top") << QRectF(0, 0, 480, 60) << true;
    QTest::newRow("tab at the screen's bottom corner") << QRectF(0, 740, 96, 60) << true;
}

// The ring goes around a view where it fits on the screen and inside a view that meets the
// screen's edges, so that none of its four sides is lost off the screen.
void TestAccessibility::focusRingShowsAllSides()
{
    QFETCH(QRectF, area);
    QFETCH(bool, inside);
    Stage stage(QSize(480, 800));
    View *view = button(stage.root(), QStringLiteral("Focused"), area);
    key(&stage, Qt::Key_Tab);
    QCOMPARE(stage.focusView(), view);
    QVERIFY(stage.isFocusRingShown());

    const QImage screen = stage.grabScreen();
    const qreal ratio = screen.devicePixelRatio();
    const QColor ring = Shape::color(FocusRing::COLOR);
    // Whether the ring's light stroke shows in the band along one side of the view.
    auto ringIn = [&](QRectF band) {
        const QRect pixels
            = QRectF(band.topLeft() * ratio, band.size() * ratio).toAlignedRect() & screen.rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                if (qAbs(c.red() - ring.red()) < 40 && qAbs(c.green() - ring.green()) < 40
                    && qAbs(c.blue() - ring.blue()) < 40)
                    return true;
            }
        }
        return false;
    };
    const qreal depth = 12;
    const qreal in = inside ? 0 : -depth;
    const qreal mid = 0.5;
    const QRectF r = area;
    const QList<std::pair<const char *, QRectF>> bands {
        {"top", QRectF(r.left() + r.width() * 0.25, r.top() + in, r.width() * mid, depth)},
        {"bottom",
         QRectF(r.left() + r.width() * 0.25, r.bottom() - depth - in, r.width() * mid, depth)},
        {"left", QRectF(r.left() + in, r.top() + r.height() * 0.25, depth, r.height() * mid)},
        {"right",
         QRectF(r.right() - depth - in, r.top() + r.height() * 0.25, depth, r.height() * mid)},
    };
    for (const auto &[side, band] : bands) {
        if (!ringIn(band))
            QFAIL(qPrintable(QStringLiteral("no ring on the %1 side").arg(QLatin1String(side))));
    }
}

// One alert at a time, the same one once; the button, a tap outside or Escape closes it, and
// every caller hears of its close.
void TestAccessibility::alertsQueue()
{
    Stage stage(QSize(480, 800));
    stage.setShowsAlerts(true);
    QVERIFY(Alert::canShow());
    QStringList closed;
    QVERIFY(Alert::open(QStringLiteral("Network"), QStringLiteral("No connection"),
                        [&] { closed << QStringLiteral("network"); }));
    QVERIFY(Alert::open(QString(), QStringLiteral("Unable to stream audio"),
                        [&] { closed << QStringLiteral("stream"); }));
    QVERIFY(Alert::open(QStringLiteral("Network"), QStringLiteral("No connection"),
                        [&] { closed << QStringLiteral("network again"); }));
    AlertView *shown = Alert::current();
    QVERIFY(shown);
    QCOMPARE(shown->title(), QStringLiteral("Network"));
    QCOMPARE(Alert::waiting(), 1);
    QCOMPARE(stage.overlay()->children(), QList<View *> {shown});
    QCOMPARE(stage.modal(), shown);
    // Over the dimmed screen, centred, its text at body size below the title.
    QCOMPARE(shown->dim()->bounds(), QRectF(0, 0, 480, 800));
    QVERIFY(shown->titleField()->font().bold());
    QVERIFY(shown->textField()->y() > shown->titleField()->y());
    QCOMPARE(shown->textField()->font().pixelSize(), qRound(Alert::look().bodySize));

    // Read out as an alert, its focus on the button.
    QAccessibleInterface *alert = interfaceOf(shown);
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Network"));
    QCOMPARE(alert->text(QAccessible::Description), QStringLiteral("No connection"));
    QCOMPARE(namesOf(descendants(alert)), QStringList({"Network", "No connection", "OK"}));
    QCOMPARE(stage.focusView(), shown->button());

    TouchDriver touch(&stage);
    const QPointF ok = shown->button()->mapToScene(shown->button()->bounds().center());
    touch.press(ok);
    touch.release(ok);
    QCOMPARE(closed, QStringList({"network", "network again"}));
    AlertView *next = Alert::current();
    QVERIFY(next && next != shown);
    QCOMPARE(next->text(), QStringLiteral("Unable to stream audio"));
    QVERIFY(!next->titleField());
    QCOMPARE(interfaceOf(next)->text(QAccessible::Name), QStringLiteral("Unable to stream audio"));
    QCOMPARE(Alert::waiting(), 0);
    // A tap on the panel itself keeps it; Escape closes it.
    const QPointF panel = next->panel()->mapToScene(QPointF(4, 4));
    touch.press(panel);
    touch.release(panel);
    QCOMPARE(Alert::current(), next);
    key(&stage, Qt::Key_Escape);
    QVERIFY(!Alert::current());
    QCOMPARE(closed.last(), QStringLiteral("stream"));
    QVERIFY(!stage.modal());
}

// While an alert shows, the page under it takes no touch, press or focus; a tap outside the
// alert closes it and reaches nothing under it.
void TestAccessibility::alertTakesEveryTouch()
{
    Stage stage(QSize(480, 800));
    stage.setShowsAlerts(true);
    View *under = button(stage.root(), QStringLiteral("Under"), QRectF(0, 0, 480, 800));
    QSignalSpy taps(under, &View::tap);
    QVERIFY(Alert::show(QStringLiteral("Network"), QStringLiteral("No connection")));
    TouchDriver touch(&stage);
    touch.press({10, 10});
    touch.release({10, 10});
    QVERIFY(!Alert::current());
    QCOMPARE(taps.size(), 0);

    QVERIFY(Alert::show(QStringLiteral("Network"), QStringLiteral("No connection")));
    QVERIFY(!under->accessiblePress());
    stage.setFocusView(under);
    QCOMPARE(stage.focusView(), Alert::current()->button());
    QVERIFY(interfaceOf(under)->state().disabled);
    Alert::closeCurrent();
    // The focus asked for under the alert is where it goes once the alert has gone.
    QCOMPARE(stage.focusView(), under);
    touch.press({10, 10});
    touch.release({10, 10});
    QCOMPARE(taps.size(), 1);
}

void TestAccessibility::startShell(bool withSample)
{
    Settings settings;
    if (withSample) {
        // The shipped sample artist, with nothing from the network.
        m_storage = std::make_unique<QTemporaryDir>();
        settings = Settings::defaults();
        settings.installDir = QStringLiteral(VELMORA_SOURCE_DIR);
        settings.storageDir = m_storage->path();
        settings.contentServer = QStringLiteral("http://127.0.0.1:9/");
        settings.packageTimeoutMs = 2000;
        settings.downloadTimeoutMs = 2000;
        settings.arch = QStringLiteral("x86_64");
        settings.logFile = m_storage->path() + QStringLiteral("/log.txt");
    } else {
        m_fixture = std::make_unique<ModuleFixture>(QMap<QString, QJsonObject> {
            {QStringLiteral("QXApp"),
             {{QStringLiteral("identifier"), 42},
              {QStringLiteral("longName"), QStringLiteral("Nova Vale")},
              {QStringLiteral("musicPlayerNavBarButtonEnabled"), true},
              {QStringLiteral("tabBarButtons"),
               QJsonArray {QStringLiteral("QXHome"), QStringLiteral("QXMusic")}}}},
            {QStringLiteral("QXHome"), {{QStringLiteral("tabBarTitle"), QStringLiteral("Home")}}},
            {QStringLiteral("QXMusic"),
             {{QStringLiteral("tabBarTitle"), QStringLiteral("Music")},
              {QStringLiteral("playableTrackIDs"), QJsonArray {7}}}},
            {QStringLiteral("QXTracks"),
             {{QStringLiteral("tracks"),
               QJsonArray {QJsonObject {
                   {QStringLiteral("trackID"), 7},
                   {QStringLiteral("trackName"), QStringLiteral("Seven")},
                   {QStringLiteral("streamLink"), QStringLiteral("http://127.0.0.1:9/7.mp3")}}}}}},
        });
        settings = m_fixture->settings();
    }
    m_controller = std::make_unique<Controller>();
    m_controller->setUrlOpener([](const QUrl &) { return true; });
    m_device = std::make_unique<Device>(settings.arch);
    m_device->setQuitHandler([] {});
    m_driver = std::make_unique<ManualAnimationDriver>();
    m_stage = std::make_unique<Stage>(QSize(480, 800));
    m_stage->setShowsAlerts(true);
    m_shell = new Velmora(settings, m_controller.get(), m_device.get());
    m_stage->root()->addChild(m_shell);
    QSignalSpy shown(m_shell, &Velmora::contentShown);
    m_shell->initApp();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 15000);
    m_driver->run(1200);
}

void TestAccessibility::settle()
{
    m_driver->run(int(BasePage::TRANSITION_TIME * 1000) + 200);
    QCoreApplication::processEvents();
}

// An offline start shows the network alert; a play meanwhile (a media key) fails, and its alert
// waits for the first. A tap outside closes each; a tap under one reaches nothing.
void TestAccessibility::shellAlertsOneAtATime()
{
    startShell(false);
    QTRY_VERIFY(Alert::current());
    QCOMPARE(Alert::current()->title(), Model::NETWORK_ALERT_TITLE);
    m_controller->playMusic();
    QTRY_COMPARE_WITH_TIMEOUT(Alert::waiting(), 1, 15000);
    QCOMPARE(Alert::current()->title(), Model::NETWORK_ALERT_TITLE);

    TabBarButton *musicTab = m_shell->tabBar()->controllers().at(1);
    const QPointF onTab = musicTab->mapToScene(musicTab->bounds().center());
    TouchDriver touch(m_stage.get());
    touch.press(onTab);
    touch.release(onTab);
    settle();
    // The tap closed the first alert, and the second took its place; the page stayed.
    QCOMPARE(m_shell->container()->currentPage()->pageName(), PageTypes::HOME);
    QVERIFY(Alert::current());
    QCOMPARE(Alert::current()->text(), QStringLiteral("Unable to stream audio"));
    QCOMPARE(Alert::waiting(), 0);
    touch.press(onTab);
    touch.release(onTab);
    settle();
    QVERIFY(!Alert::current());
    QCOMPARE(m_shell->container()->currentPage()->pageName(), PageTypes::HOME);
    // With no alert left, the tab works again.
    touch.press(onTab);
    touch.release(onTab);
    settle();
    QCOMPARE(m_shell->container()->currentPage()->pageName(), PageTypes::MUSIC);
}

// Every control on every page of the sample artist has an accessible object with a name, reached
// from the window; the new page's title takes the focus when it has come in.
void TestAccessibility::everyControlOfEveryPage()
{
    startShell(true);
    while (Alert::closeCurrent()) { }
    QAccessibleInterface *window = interfaceOf(m_stage.get());
    QList<PreviewRunner::Step> steps {{PageTypes::HOME}};
    steps << PreviewRunner::plan(m_shell->model());
    int pages = 0;
    for (const PreviewRunner::Step &step : std::as_const(steps)) {
        if (step.page != PageTypes::HOME)
            m_controller->gotoPage(step.page, step.id, step.params);
        settle();
        while (Alert::closeCurrent()) { }
        BasePage *page = m_shell->container()->currentPage();
        if (step.page != PageTypes::HOME && page->pageName() == PageTypes::HOME)
            continue; // a link page, opened outside
        ++pages;
        QCOMPARE(m_stage->focusView(), m_shell->titleBar()->txtPageTitle());
        QCOMPARE(interfaceOf(m_stage->focusView())->text(QAccessible::Name), page->title());

        QSet<QObject *> reached;
        for (QAccessibleInterface *iface : descendants(window))
            reached << iface->object();
        const QList<View *> controls = controlsOnScreen(m_stage->root());
        QStringList unnamed;
        int found = 0;
        for (View *control : controls) {
            QAccessibleInterface *iface = interfaceOf(control);
            const bool ok = iface && iface->isValid() && reached.contains(control)
                && !iface->text(QAccessible::Name).trimmed().isEmpty()
                && (iface->actionInterface()
                    && iface->actionInterface()->actionNames().contains(
                        QAccessibleActionInterface::pressAction()));
            if (ok)
                ++found;
            else
                unnamed << QString::fromLatin1(control->metaObject()->className());
        }
        qInfo().noquote() << QStringLiteral("figure: %1: %2 controls on screen, %3 accessible "
                                            "with a name and a press")
                                 .arg(page->pageName(), -16)
                                 .arg(controls.size(), 2)
                                 .arg(found, 2);
        QVERIFY2(unnamed.isEmpty(), qPrintable(page->pageName() + ": " + unnamed.join(", ")));
    }
    QVERIFY(pages > 10);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
