/*
 * Runs the stage and a scrolling page in a real Wayland session and checks window size, flicking,
 * tapping and dragging. main() selects the compositor before the application starts, and
 * initTestCase() stops the run on another platform. init() then builds a fixture, a page, a touch
 * driver and event counters; a touch test fills the list, sends touches and reads the list's
 * offset, the page changes in gotos or the counts.
 */
#include "PageFixture.h"
#include "TouchScreenDriver.h"

#include "pages/abstract/ScrollablePage.h"
#include "platform/Device.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "ui/list/TextItem.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

// The app as a native Wayland client of a headless Weston (which scripts/test.sh starts): the
// window fills the output, and lists and rows follow real touch events.
class TestWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { m_fx.reset(); }

    void fillsTheOutput_data();
    void fillsTheOutput();
    void touchFlicksTheList();
    void touchTapsARow();
    void touchDragDoesNotTap();

private:
    [[nodiscard]] qreal offset() const { return m_page->scrollArea()->y(); }
    void fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            m_page->addToList(new TextItem(m_fx->store.model(), m_fx->store.controller(),
                                           QStringLiteral("Row %1").arg(i), "songDetails"));
    }

    std::unique_ptr<PageFixture> m_fx;
    std::unique_ptr<TouchScreenDriver> m_touch;
    // Points into the fixture, so it is good only from init() to cleanup().
    ScrollablePage *m_page = nullptr;
    // Touch events that reached the stage and mouse events made up from touches.
    int m_touchEvents = 0;
    int m_mouseEvents = 0;
};

namespace {

// Counts touch and mouse events through the caller's two integers, which must outlive it. The
// filter returns false in every case, so the events still go on to the page.
class EventCounter : public QObject
{
public:
    EventCounter(int *touches, int *mice) : m_touches(touches), m_mice(mice) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            ++*m_touches;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            ++*m_mice;
            break;
        default:
            break;
        }
        return false;
    }

private:
    int *m_touches;
    int *m_mice;
};

} // namespace

// A failure here keeps Qt Test from running any of the tests.
void TestWayland::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("wayland"),
             "no Wayland compositor: run through scripts/test.sh, which starts a headless Weston");
}

void TestWayland::init()
{
    m_fx = std::make_unique<PageFixture>();
    // The offline store's network alert would take every touch: the touches here are for pages.
    m_fx->stage.setShowsAlerts(false);
    m_fx->store.writeModule(QStringLiteral("QXApp"), PageFixture::listLook());
    QVERIFY(m_fx->load());
    QVERIFY(QTest::qWaitForWindowExposed(&m_fx->stage));
    m_page = new ScrollablePage(m_fx->store.model(), m_fx->store.controller(),
                                QStringLiteral("music"));
    m_fx->stage.root()->addChild(m_page);
    m_page->setVisible(true);
    m_touch = std::make_unique<TouchScreenDriver>(&m_fx->stage);
    m_touchEvents = m_mouseEvents = 0;
    // A graphics view receives its input on the viewport, so the filter sits there and not on the
    // stage.
    m_fx->stage.viewport()->installEventFilter(new EventCounter(&m_touchEvents, &m_mouseEvents));
}

void TestWayland::fillsTheOutput_data()
{
    QTest::addColumn<bool>("arm");
    QTest::addColumn<bool>("sizeAskedFor");
    QTest::addColumn<bool>("fills");
    QTest::newRow("desktop") << false << false << true;
    QTest::newRow("phone") << true << false << true;
    QTest::newRow("size asked for") << false << true << false;
}

void TestWayland::fillsTheOutput()
{
    QFETCH(bool, arm);
    QFETCH(bool, sizeAskedFor);
    QFETCH(bool, fills);
    QCOMPARE(Device::fillsOutput(arm, sizeAskedFor), fills);
    const QSize output = QGuiApplication::primaryScreen()->size();
    QCOMPARE(Device::screenSize(), output);
    const QSize asked(320, 480);
    Stage stage(fills ? Device::screenSize() : asked);
    Device::show(&stage, fills);
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    // The compositor settles the size in its own time, so it is waited for.
    QTRY_COMPARE(stage.windowHandle()->geometry().size(), fills ? output : asked);
    QCOMPARE(stage.isFullScreen(), fills);
}

void TestWayland::touchFlicksTheList()
{
    fill(40);
    // Starts away from the top, so that the flick stays inside the bounds. The 30 of finger travel
    // takes the list from -200 to -380, 180 in all.
    m_page->scrollArea()->setY(-200);
    m_touch->drag({200, 400}, {-30});
    QVERIFY(Tween::isTweening(m_page->scrollArea()));
    m_fx->animation.run(1500);
    // A flick inside the bounds carries the list on by three times its distance, scaled to the
    // screen, and rests there.
    QCOMPARE(offset(), -380.0);
    // One press, one move and one release make three.
    QVERIFY(m_touchEvents >= 3);
    QCOMPARE(m_mouseEvents, 0);
}

void TestWayland::touchTapsARow()
{
    fill(20);
    m_touch->press({200, 200});
    m_touch->release({200, 200});
    QCOMPARE(m_fx->gotos, QStringList {"songDetails"});
    QCOMPARE(m_mouseEvents, 0);
}

void TestWayland::touchDragDoesNotTap()
{
    fill(20);
    m_page->scrollArea()->setY(-100);
    // Two moves of 6 take the list from -100 to -112, one to one with the finger, and the release
    // must not count as a tap on a row.
    m_touch->drag({200, 200}, {-6, -6});
    QCOMPARE(offset(), -112.0);
    QVERIFY(m_fx->gotos.isEmpty());
}

// Written out instead of QTEST_MAIN because the variables have to be set before QApplication picks
// its platform. With no display given they stay as they are, and initTestCase() decides.
int main(int argc, char *argv[])
{
    // The compositor scripts/test.sh started; the suite's offscreen default does not apply.
    const QByteArray display = qgetenv("VELMORA_TEST_WAYLAND_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("WAYLAND_DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "wayland");
    }
    QApplication app(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
