/*
 * Plays touches at three kinds of button on a stage and checks which hooks run, which face shows
 * and how many taps come out. A fresh fixture and probe button are built before each test, and the
 * probe logs its hooks in order, so a whole press compares as one list. The press table gives
 * moves relative to the press point; the later tests check visibility, filters and captured pixels
 * at stages of a press. Touches use stage coordinates, while pixels are read in the captured
 * view's own.
 */
#include "PageFixture.h"
#include "TestSupport.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/GradientButton.h"
#include "ui/GraphicButton.h"
#include "ui/ScrollFriendlyButton.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

namespace {

// Records the hooks in the order they run.
class ProbeButton : public ScrollFriendlyButton
{
public:
    ProbeButton()
    {
        // The face gives the button its area. Placed at (50, 100) it covers x 50 to 250 and y 100
        // to 160, and the offsets in pressOrder_data() are chosen against those edges.
        auto *face = new Shape;
        face->drawRect(QRectF(0, 0, 200, 60), Shape::color(0x333333));
        addChild(face);
    }
    QStringList calls;

protected:
    void down() override { calls << QStringLiteral("down"); }
    void up() override { calls << QStringLiteral("up"); }
    void click() override { calls << QStringLiteral("click"); }
    void removeHighlight() override { calls << QStringLiteral("removeHighlight"); }
};

QRgb pixel(View *view, QPoint at)
{
    // The mask drops the alpha byte, so results compare with plain 0xRRGGBB values.
    return Bitmap::capture(view).pixel(at) & 0xFFFFFF;
}

// The gradient has moved on a little by the first full row of pixels.
bool near(QRgb actual, QRgb expected)
{
    return qAbs(qRed(actual) - qRed(expected)) <= 16
        && qAbs(qGreen(actual) - qGreen(expected)) <= 16
        && qAbs(qBlue(actual) - qBlue(expected)) <= 16;
}

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls initMain() before it creates the application object, early enough to choose
    // the platform.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;
    // cleanup() does not delete this, so a test that takes the button off the stage has to delete
    // it itself.
    ProbeButton *m_button = nullptr;
    // The middle of the probe button on the stage.
    const QPointF m_centre {150, 130};

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<PageFixture>();
        m_button = new ProbeButton;
        m_button->setPos(50, 100);
        m_fx->stage.root()->addChild(m_button);
    }
    void cleanup() { m_fx.reset(); }

    void pressOrder_data()
    {
        QTest::addColumn<QList<QPointF>>("path"); // moves, relative to the press
        QTest::addColumn<QStringList>("calls");
        const QStringList clicked {"down", "up", "click"};
        const QStringList notClicked {"down", "up"};
        QTest::addRow("still") << QList<QPointF> {} << clicked;
        QTest::addRow("9 px down") << QList<QPointF> {{0, 9}} << clicked;
        // 10 px is still on the button, which reaches 30 px below its middle, so it is the
        // distance that stops the click.
        QTest::addRow("10 px down") << QList<QPointF> {{0, 10}} << notClicked;
        QTest::addRow("10 px up, in steps") << QList<QPointF> {{0, -5}, {0, -10}} << notClicked;
        // 15 px is past the limit, but the finger ends where it began: the position at release
        // decides, not the farthest point.
        QTest::addRow("down and back") << QList<QPointF> {{0, 15}, {0, 0}} << clicked;
        // x 230 is still on the button, and sideways distance does not count against the click.
        QTest::addRow("sideways on the button") << QList<QPointF> {{80, 0}} << clicked;
        // y 80 is above the button's top edge at 100. Leaving the button ends the press for good,
        // even if the finger returns.
        QTest::addRow("off and back on") << QList<QPointF> {{0, -50}, {0, 0}} << notClicked;
        QTest::addRow("released off the button") << QList<QPointF> {{150, 0}} << notClicked;
    }
    void pressOrder()
    {
        QFETCH(QList<QPointF>, path);
        QFETCH(QStringList, calls);
        m_fx->touch.press(m_centre);
        QCOMPARE(m_button->calls, QStringList {"down"});
        QPointF at = m_centre;
        for (const QPointF &offset : path) {
            // Offsets count from the press, not from the previous move, so -5 then -10 ends 10 px
            // up, not 15.
            at = m_centre + offset;
            m_fx->touch.move(at);
        }
        m_fx->touch.release(at);
        QCOMPARE(m_button->calls, calls);
    }

    void leavingTheScreenAbandonsThePress()
    {
        m_fx->touch.press(m_centre);
        // A negative y is off the stage itself, not just off the button, which adds
        // removeHighlight to the calls.
        m_fx->touch.move(QPointF(m_centre.x(), -20));
        QCOMPARE(m_button->calls, (QStringList {"down", "up", "removeHighlight"}));
        m_fx->touch.move(m_centre);
        m_fx->touch.release(m_centre);
        QCOMPARE(m_button->calls, (QStringList {"down", "up", "removeHighlight"}));
    }

    void watchEndsAfterTheButtonLeftTheScreen()
    {
        m_fx->touch.press(m_centre);
        // Removal does not cancel a running press: the release still arrives and clicks.
        m_fx->stage.root()->removeChild(m_button);
        m_fx->touch.release(m_centre);
        QCOMPARE(m_button->calls, (QStringList {"down", "up", "click"}));
        delete m_button;
    }

    void disablingMidPress()
    {
        m_fx->touch.press(m_centre);
        m_button->setEnabled(false);
        // Disabling runs up() at once and drops the click, so the later release adds nothing.
        QCOMPARE(m_button->calls, (QStringList {"down", "up"}));
        m_fx->touch.release(m_centre);
        QCOMPARE(m_button->calls, (QStringList {"down", "up"}));
        QVERIFY(!m_button->enabled());

        // Disabled: touches pass through; enabled again: it clicks.
        m_fx->touch.press(m_centre);
        m_fx->touch.release(m_centre);
        QCOMPARE(m_button->calls.size(), 2);
        m_button->setEnabled(true);
        m_fx->touch.press(m_centre);
        m_fx->touch.release(m_centre);
        QCOMPARE(m_button->calls, (QStringList {"down", "up", "down", "up", "click"}));
    }

    void gradientButtonFaces()
    {
        auto *button = new GradientButton(120, 40, QStringLiteral("Buy Album"));
        button->setPos(100, 400);
        m_fx->stage.root()->addChild(button);
        QVERIFY(button->defaultGradient()->visible());
        QVERIFY(!button->activeGradient()->visible());
        QVERIFY(near(pixel(button->defaultGradient(), {60, 1}), 0x666666));
        QCOMPARE(pixel(button->defaultGradient(), {60, 37}), QRgb(0x000000));

        // The label is one centred line of white body text, as wide as the button.
        QCOMPARE(button->label->width(), 120.0);
        QCOMPARE(button->label->y(), (40 - button->label->height()) / 2);

        QSignalSpy taps(button, &View::tap);
        // The button spans (100, 400) to (220, 440), so this is its middle and y 480 below is 40
        // px under its edge.
        m_fx->touch.press(QPointF(160, 420));
        QVERIFY(button->activeGradient()->visible());
        QVERIFY(!button->defaultGradient()->visible());
        QVERIFY(near(pixel(button->activeGradient(), {60, 1}), 0xEEEEEE));
        QCOMPARE(pixel(button->activeGradient(), {60, 37}), QRgb(0x0099FF));
        m_fx->touch.move(QPointF(160, 480));
        QVERIFY(!button->activeGradient()->visible());
        QVERIFY(button->defaultGradient()->visible());
        m_fx->touch.move(QPointF(160, 420));
        m_fx->touch.release(QPointF(160, 420));
        // Unlike the probe button, this one still taps when the finger leaves and comes back
        // before the release.
        QCOMPARE(taps.size(), 1);
        QVERIFY(button->defaultGradient()->visible());
    }

    void graphicButtonGlowsWhileTouched()
    {
        auto *picture = new Shape;
        picture->drawCircle(QPointF(20, 20), 20, Shape::color(0xFFFFFF));
        auto *button = new GraphicButton(picture);
        button->setPos(300, 500);
        m_fx->stage.root()->addChild(button);
        QVERIFY(button->filters().isEmpty());
        m_fx->touch.press(QPointF(320, 520));
        QCOMPARE(button->filters(), QList<Filter> {GraphicButton::glowFilter()});
        QCOMPARE(button->filters().first().color, 0x0099FFu);
        m_fx->touch.move(QPointF(320, 600));
        // The glow goes as soon as the finger leaves the circle, before the release.
        QVERIFY(button->filters().isEmpty());
        m_fx->touch.release(QPointF(320, 600));
    }
};

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
