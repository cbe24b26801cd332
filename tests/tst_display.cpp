/*
 * Exercises the display tree through a real stage window: sizes, stacking, painting, touches and
 * tweens. Each test gets its own stage, builds views under its root or on the stack, and then
 * reads back geometry, grabbed pixels or a log of signals. Touches are simulated as mouse events
 * on the stage's viewport, and view and stage signals go into one shared log, so their order can
 * be compared as a whole. Tween and frame tests create a manual animation driver first and move
 * time on in steps of milliseconds.
 */
#include "TestSupport.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "platform/View.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// With a parent, the shape belongs to it and is deleted along with it. Without one, the caller has
// to delete it or add it to a view.
Shape *rect(const QRectF &r, View *parent = nullptr, QColor color = Qt::red)
{
    auto *shape = new Shape(parent);
    shape->drawRect(r, color);
    return shape;
}

// A touch target of 100 x 100 at pos, with a child drawing that catches the touches.
View *button(View *parent, QPointF pos)
{
    auto *b = new View(parent);
    b->setTouchTarget(true);
    rect({0, 0, 100, 100}, b, Qt::blue);
    b->setPos(pos);
    return b;
}

// A square that counts how often it is painted.
class CountingShape : public Shape
{
public:
    using Shape::Shape;
    int painted = 0;

protected:
    void paintContent(QPainter *painter) override
    {
        // Counts first and then paints as usual, so the test can look at the pixels as well as the
        // number.
        ++painted;
        Shape::paintContent(painter);
    }
};

} // namespace

class TestDisplay : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test by init(), so no view, connection or touch state carries over.
    std::unique_ptr<Stage> m_stage;
    QStringList m_log;

    QWidget *viewport() const { return m_stage->viewport(); }
    void press(QPoint p) { QTest::mousePress(viewport(), Qt::LeftButton, {}, p); }
    void moveTo(QPoint p) { QTest::mouseMove(viewport(), p); }
    void release(QPoint p) { QTest::mouseRelease(viewport(), Qt::LeftButton, {}, p); }

    // Records every touch signal of the view as "name:signal".
    void record(View *view, const QString &name)
    {
        // Builds one slot per signal. The name is copied into it, but the text is kept as a bare
        // pointer, so it has to be a string literal that outlives the connection.
        const auto note = [this, name](const char *what) {
            return [this, name, what] { m_log << name + u':' + QLatin1String(what); };
        };
        connect(view, &View::touchBegin, this, note("begin"));
        connect(view, &View::touchEnd, this, note("end"));
        connect(view, &View::tap, this, note("tap"));
        connect(view, &View::touchOver, this, note("over"));
        connect(view, &View::touchOut, this, note("out"));
    }

public:
    // QTEST_MAIN calls this before it creates the application object, the last moment at which a
    // platform can still be chosen.
    static void initMain() { TestSupport::prepareOffscreen(); }

private Q_SLOTS:
    void init()
    {
        m_log.clear();
        m_stage = std::make_unique<Stage>(QSize(480, 800));
        m_stage->show();
        // Mouse events and painting need a window that is really shown, so no test starts before
        // it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_stage.get()));
        connect(m_stage.get(), &Stage::touchEnd, this,
                [this] { m_log << QStringLiteral("stage:end"); });
        connect(m_stage.get(), &Stage::touchLeave, this,
                [this] { m_log << QStringLiteral("stage:leave"); });
    }
    void cleanup() { m_stage.reset(); }

    void sizeFollowsScaleAndChildren()
    {
        View holder;
        QCOMPARE(holder.width(), 0.0);
        holder.setWidth(50); // nothing to scale
        QCOMPARE(holder.scaleX(), 1.0);

        rect({0, 0, 100, 50}, &holder);
        Shape *child = rect({0, 0, 10, 10}, &holder);
        child->setPos(150, 90);
        // The child reaches from 150 to 160 across and from 90 to 100 down, past the 100 x 50
        // drawing. Scaled by 3 it is 30 wide and the holder 180.
        QCOMPARE(holder.width(), 160.0);
        QCOMPARE(holder.height(), 100.0);
        child->setScaleX(3);
        QCOMPARE(holder.width(), 180.0);
        child->setVisible(false);
        QCOMPARE(holder.width(), 100.0);
        QCOMPARE(holder.height(), 50.0);

        holder.setPos(1000, 1000); // position is not size
        holder.setScaleX(2);
        QCOMPARE(holder.width(), 200.0);
        // Setting a size is turned into a scale: 25 over the unscaled height of 50 gives 0.5.
        holder.setHeight(25);
        QCOMPARE(holder.scaleY(), 0.5);
        QCOMPARE(holder.height(), 25.0);
        // Scale first, then the turn: the 200 x 25 picture stands upright.
        holder.setRotation(90);
        // Rounded because turning by 90 degrees can leave tiny fractions in the result.
        QCOMPARE(qRound(holder.width()), 25);
        QCOMPARE(qRound(holder.height()), 200);
    }

    void boundsStartAtDrawingNotOrigin()
    {
        View holder;
        Shape *inner = rect({10, 20, 30, 40}, &holder);
        inner->setPos(5, 5);
        // The drawing starts at 10, 20 and the shape sits at 5, 5, so the holder sees it at 15,
        // 25.
        QCOMPARE(holder.bounds(), QRectF(15, 25, 30, 40));
        // A hidden holder still measures its visible children.
        holder.setVisible(false);
        QCOMPARE(holder.width(), 30.0);
        // Drawing more after a measure is measured again.
        inner->drawRect({0, 0, 5, 5}, Qt::blue);
        // The two drawings together cover 0, 0 to 40, 60 in the shape, and its position moves that
        // by 5, 5.
        QCOMPARE(holder.bounds(), QRectF(5, 5, 40, 60));
        // A fully transparent drawing counts.
        Shape clear;
        clear.drawRect({0, 0, 7, 9}, QColor(0, 0, 0, 0));
        QCOMPARE(clear.width(), 7.0);
    }

    void childrenInStackingOrder()
    {
        View *parent = new View(m_stage->root());
        Shape *red = rect({0, 0, 50, 50}, parent, Qt::red);
        Shape *green = rect({0, 0, 50, 50}, parent, Qt::green);
        QCOMPARE(parent->childIndex(green), 1);
        QCOMPARE(m_stage->grabScreen().pixelColor(25, 25), QColor(Qt::green));

        parent->addChild(red); // re-adding brings it to the top
        QCOMPARE(parent->childIndex(red), 1);
        QCOMPARE(m_stage->grabScreen().pixelColor(25, 25), QColor(Qt::red));

        Shape *blue = rect({0, 0, 50, 50}, nullptr, Qt::blue);
        // The index is the place the new child takes. Red moves up from 1 to 2 and stays on top.
        parent->addChildAt(blue, 1);
        QCOMPARE(parent->childAt(0), green);
        QCOMPARE(parent->childAt(1), blue);
        QCOMPARE(parent->childAt(2), red);
        // A removed child is no longer owned by the parent, which is why red is deleted by hand at
        // the end.
        parent->removeChild(red);
        QCOMPARE(m_stage->grabScreen().pixelColor(25, 25), QColor(Qt::blue));
        QCOMPARE(parent->numChildren(), 2);
        QVERIFY(!red->isOnStage());

        // Moving a child to another parent takes it out of the first.
        View other;
        // Blue now belongs to the view on the stack and goes away with it at the end of the test.
        other.addChild(blue);
        QCOMPARE(parent->numChildren(), 1);
        QVERIFY(!parent->contains(blue));
        QVERIFY(m_stage->root()->contains(green));
        delete red;
    }

    void offscreenSubtreesAreNotPainted()
    {
        View *list = new View(m_stage->root());
        QList<CountingShape *> rows;
        for (int i = 0; i < 30; ++i) {
            auto *row = new View(list);
            row->setY(i * 100);
            auto *part = new CountingShape(row);
            part->drawRect({0, 0, 480, 90}, Qt::gray);
            rows << part;
        }
        list->setY(-1005); // rows 10 to 18 are on the 800 pixel screen
        QImage frame(480, 800, QImage::Format_ARGB32_Premultiplied);
        // Forgets any painting done while the window was shown, so that just the render below is
        // counted.
        for (CountingShape *row : rows)
            row->painted = 0;
        viewport()->render(&frame);
        // Row i covers i * 100 - 1005 and the 90 pixels after it. Row 9 ends at -15 and row 19
        // starts at 895, both off the screen, while row 10 shows from -5 to 85 and row 18 begins
        // at 795.
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2((rows.at(i)->painted > 0) == (i >= 10 && i <= 18),
                     qPrintable(QString::number(i)));
        QCOMPARE(frame.pixelColor(10, 10), QColor(Qt::gray));
    }

    void stageMembership()
    {
        View holder;
        View *inner = new View(&holder);
        QSignalSpy added(inner, &View::addedToStage);
        QSignalSpy removed(inner, &View::removedFromStage);
        QVERIFY(!inner->isOnStage());
        // The signals are watched on the inner view, so this shows that a whole subtree is told
        // when its top is added or removed.
        m_stage->root()->addChild(&holder);
        QVERIFY(inner->isOnStage());
        QCOMPARE(added.count(), 1);
        // A view's stage is the one it is shown on, not the one constructed last.
        const Stage other(QSize(100, 100));
        QCOMPARE(inner->stage(), m_stage.get());
        m_stage->root()->removeChild(&holder);
        QVERIFY(!inner->isOnStage());
        QCOMPARE(inner->stage(), nullptr);
        QCOMPARE(removed.count(), 1);
    }

    void deletingViewsKeepsTreeConsistent()
    {
        View *parent = new View(m_stage->root());
        Shape *a = rect({0, 0, 10, 10}, parent);
        rect({0, 0, 10, 10}, parent);
        // A view deleted directly has to take itself out of its parent, or the parent would keep a
        // dangling child and delete it again.
        delete a;
        QCOMPARE(parent->numChildren(), 1);
        delete parent; // deletes the remaining child with it
        QCOMPARE(m_stage->root()->numChildren(), 0);
    }

    void captureAndAlphaMask()
    {
        View holder;
        rect({0, 0, 20, 10}, &holder, Qt::red);
        Shape *half = rect({0, 0, 10, 10}, &holder, Qt::blue);
        half->setPos(10, 0);
        half->setAlpha(0.5);
        Shape *hidden = rect({0, 0, 100, 100}, &holder, Qt::green);
        hidden->setVisible(false);

        const QImage shot = Bitmap::capture(&holder);
        // The hidden 100 x 100 square adds nothing to the size of the picture.
        QCOMPARE(shot.size(), QSize(20, 10));
        View clipped;
        rect({0, 0, 20, 20}, &clipped, Qt::red);
        // The drawing stays 20 wide, but what lies right of x = 10 is left transparent in the
        // capture.
        clipped.setClipArea({0, 0, 10, 20});
        const QImage cut = Bitmap::capture(&clipped);
        QCOMPARE(cut.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(cut.pixelColor(15, 5).alpha(), 0);
        QCOMPARE(shot.pixelColor(2, 5), QColor(Qt::red));
        const QColor mixed = shot.pixelColor(15, 5);
        // Half blue over red gives about 128 red and 127 blue, with a little room for rounding.
        // The opaque red below keeps the alpha at 255.
        QVERIFY(qAbs(mixed.red() - 128) < 3 && qAbs(mixed.blue() - 127) < 3);
        QCOMPARE(mixed.alpha(), 255);

        // Opaque on the left half of the mask only.
        QImage mask(2, 1, QImage::Format_ARGB32);
        mask.setPixelColor(0, 0, QColor(0, 0, 0, 255));
        mask.setPixelColor(1, 0, QColor(0, 0, 0, 0));
        auto *bitmap = new Bitmap(shot, m_stage->root());
        bitmap->setPos(100, 100);
        // The two mask pixels are stretched over the 20 x 10 picture, so each rules ten columns.
        // Screen x 102 is column 2, which stays, and 118 is column 18, which is masked out.
        bitmap->setAlphaMask(mask);
        const QImage screen = m_stage->grabScreen();
        QCOMPARE(screen.pixelColor(102, 105), QColor(Qt::red));
        QCOMPARE(screen.pixelColor(118, 105), QColor(Qt::black)); // the stage shows through
    }

    void bitmapDrawSizeAndExposure()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(QColor(100, 0, 200));
        Bitmap bitmap(image);
        bitmap.setDrawSize({40, 20});
        QCOMPARE(bitmap.width(), 40.0);
        QCOMPARE(bitmap.height(), 20.0);
        // Exposure is more than a multiplication: doubling would leave the green part at 0, yet
        // the result must be white.
        bitmap.setExposure(2);
        QCOMPARE(Bitmap::capture(&bitmap).pixelColor(10, 10), QColor(Qt::white));
        // Going back to 1 must give the exact colour again, so the exposure may not be worked into
        // the stored image for good.
        bitmap.setExposure(1);
        QCOMPARE(Bitmap::capture(&bitmap).pixelColor(10, 10), QColor(100, 0, 200));
    }

    void touchOnTarget()
    {
        View *b = button(m_stage->root(), {50, 50});
        record(b, QStringLiteral("b"));
        press({60, 60});
        release({70, 70});
        // The view hears the end before the stage does, and the tap follows both. The out comes
        // last, so a tap handler runs while the view still counts as touched.
        QCOMPARE(m_log, QStringList({"b:over", "b:begin", "b:end", "stage:end", "b:tap", "b:out"}));
    }

    void touchRollsOffAndBack()
    {
        View *b = button(m_stage->root(), {50, 50});
        record(b, QStringLiteral("b"));
        press({60, 60});
        moveTo({300, 300});
        moveTo({310, 310}); // still off: no second out
        moveTo({60, 70});
        release({300, 300}); // ends elsewhere: no tap
        // Releasing elsewhere gives the view no end signal, just an out after the stage's end.
        // Code that must learn of every release has to listen to the stage.
        QCOMPARE(m_log,
                 QStringList({"b:over", "b:begin", "b:out", "b:over", "stage:end", "b:out"}));
    }

    void touchLeavingScreen()
    {
        View *b = button(m_stage->root(), {0, 0});
        record(b, QStringLiteral("b"));
        press({10, 10});
        moveTo({-5, 10});
        release({-5, 10});
        // Leaving the screen does not finish the touch. The stage reports the leave once, and its
        // end still comes with the release.
        QCOMPARE(m_log, QStringList({"b:over", "b:begin", "b:out", "stage:leave", "stage:end"}));
    }

    void touchTargetsAndFallThrough()
    {
        // A list that scrolls under a row: both hear the touch, the row first.
        View *list = button(m_stage->root(), {0, 0});
        View *row = button(list, {0, 0});
        // A plain drawing above both lets touches through.
        rect({0, 0, 200, 200}, m_stage->root(), Qt::green);
        record(list, QStringLiteral("list"));
        record(row, QStringLiteral("row"));
        press({10, 10});
        // Over runs from the outer view to the inner one, while begin runs from the inner one
        // outwards.
        QCOMPARE(m_log, QStringList({"list:over", "row:over", "row:begin", "list:begin"}));
        release({10, 10});
        m_log.clear();

        // Without mouse children the list takes the touch for the row.
        list->setMouseChildren(false);
        press({10, 10});
        QCOMPARE(m_log, QStringList({"list:over", "list:begin"}));
        release({10, 10});
        m_log.clear();

        // Hidden views take no touches.
        list->setVisible(false);
        press({10, 10});
        release({10, 10});
        // The green drawing still lies under the finger but is no touch target, so the stage alone
        // reports the touch.
        QCOMPARE(m_log, QStringList({"stage:end"}));
    }

    // A control drawn smaller than 44 x 44 takes touches in a 44 x 44 area about its centre;
    // its drawing stays. A neighbour in the same row keeps the touches on its own drawing, where
    // two areas meet the nearer drawing takes the touch, and a control stacked above takes its
    // area over what lies below.
    void smallTargetsGrowTheirTouchArea_data()
    {
        // The 20 x 20 drawings grow by 12 on each side. Target a, drawn from 100 to 120, takes
        // touches from 88 to 132 both ways, and b, drawn 30 lower, from 118 to 162 down. The two
        // areas therefore overlap between 118 and 132.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("tapped");
        QTest::addRow("on the drawing") << QPoint(110, 110) << "a";
        QTest::addRow("beside it, within 44") << QPoint(128, 100) << "a";
        QTest::addRow("beyond 44") << QPoint(140, 100) << "";
        // The point at y = 131 is still inside a's area, but a touch on b's own drawing goes to b.
        QTest::addRow("on the neighbour's drawing") << QPoint(110, 131) << "b";
        // At y = 122 the drawing of a is 2 away and that of b is 8. At 125 both are 5 away, and b
        // wins as the later child.
        QTest::addRow("between the neighbours, the nearer one") << QPoint(110, 122) << "a";
        QTest::addRow("between the neighbours, as near, the upper one") << QPoint(110, 125) << "b";
        // The area of c reaches from y = 178 to 222 and so covers the top of the list, which
        // starts at 210. At 240 the list gets its own touch.
        QTest::addRow("over the list below") << QPoint(110, 215) << "c";
        QTest::addRow("on the list below") << QPoint(110, 240) << "list";
    }
    void smallTargetsGrowTheirTouchArea()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, tapped);
        // A row of two small targets 10 apart; below, a large target under a layer that holds
        // a third small one.
        auto *list = new View(m_stage->root());
        list->setTouchTarget(true);
        rect({0, 210, 300, 100}, list, Qt::gray);
        auto *row = new View(m_stage->root());
        auto *bar = new View(m_stage->root());
        const auto small = [](View *parent, QRectF r) {
            auto *s = rect(r, parent, Qt::blue);
            s->setTouchTarget(true);
            return s;
        };
        Shape *a = small(row, {100, 100, 20, 20});
        Shape *b = small(row, {100, 130, 20, 20});
        Shape *c = small(bar, {100, 190, 20, 20});
        for (const auto &[view, name] :
             {std::pair<View *, QString> {a, "a"}, {b, "b"}, {c, "c"}, {list, "list"}}) {
            // The name is copied under a new label because C++17 does not let a lambda capture a
            // structured binding directly.
            connect(view, &View::tap, this,
                    [this, label = name] { m_log << label + QStringLiteral(":tap"); });
        }
        press(at);
        release(at);
        // The stage's end is in the log too, so the taps are picked out before comparing. An empty
        // name expects no tap at all.
        QCOMPARE(m_log.filter(QStringLiteral(":tap")),
                 tapped.isEmpty() ? QStringList() : QStringList {tapped + QStringLiteral(":tap")});
        QCOMPARE(a->width(), 20.0);
        // The growth is for touches alone: the width stays 20, while the area is 44 wide about the
        // centre at 110, starting at 88.
        QCOMPARE(a->touchArea(), QRectF(88, 88, 44, 44));
    }

    void touchFollowsShapeAndTransparentFill()
    {
        auto *target = new Shape(m_stage->root());
        target->setTouchTarget(true);
        target->drawCircle({50, 50}, 50, QColor(0, 0, 0, 0)); // invisible, still touchable
        record(target, QStringLiteral("c"));
        // The point is about 64 from the centre of a circle with radius 50, so a test against the
        // bounds alone would wrongly hit it.
        press({5, 5}); // inside the bounds, outside the circle
        release({5, 5});
        press({50, 50});
        release({50, 50});
        QCOMPARE(m_log,
                 QStringList(
                     {"stage:end", "c:over", "c:begin", "c:end", "stage:end", "c:tap", "c:out"}));
    }

    void touchMovesBubbleWithStagePositions()
    {
        View *b = button(m_stage->root(), {50, 50});
        b->setScaleX(2);
        QSignalSpy moves(b, &View::touchMove);
        QSignalSpy stageMoves(m_stage.get(), &Stage::touchMove);
        press({60, 60});
        moveTo({240, 60}); // on the scaled part
        release({240, 60});
        QCOMPARE(moves.count(), 1);
        // The position is in stage coordinates, not the view's own. With the scale of 2 and the
        // offset of 50, the local point would be 95, 5.
        QCOMPARE(moves.first().first().toPointF(), QPointF(240, 60));
        QCOMPARE(stageMoves.count(), 1);
    }

    void tweensWithDelayAndCompletion()
    {
        ManualAnimationDriver driver;
        View *v = rect({0, 0, 10, 10}, m_stage->root());
        int done = 0;
        Tween::to(
            v, 0.5, {{"x", 100}, {"alpha", 0}}, 0.25, [&] { ++done; }, QEasingCurve::Linear);
        // Ten milliseconds short of the 250 ms delay, so nothing may have moved yet.
        driver.run(240);
        QCOMPARE(v->x(), 0.0);
        v->setX(50); // start values are read when the delay has run out
        driver.run(260);
        // After 500 ms in all, the tween is 250 ms into its 500 and about halfway from 50 to 100.
        // Had it read its start value at creation, x would be near 50.
        QVERIFY(v->x() > 50 && v->x() < 100);
        driver.run(300);
        QCOMPARE(v->x(), 100.0);
        QCOMPARE(v->alpha(), 0.0);
        QCOMPARE(done, 1);
        driver.run(100);
        QCOMPARE(done, 1);
        QVERIFY(!Tween::isTweening(v));
    }

    void tweenSizeAndScale()
    {
        ManualAnimationDriver driver;
        View *v = rect({0, 0, 10, 20}, m_stage->root());
        Tween::to(v, 0.2, {{"width", 30}, {"scaleY", 2}});
        driver.run(300);
        // A width is animated through the scale: 30 over the drawn width of 10 is 3. The scaleY of
        // 2 doubles the height of 20.
        QCOMPARE(v->scaleX(), 3.0);
        QCOMPARE(v->height(), 40.0);
    }

    void killAndOverwrite()
    {
        ManualAnimationDriver driver;
        View *v = rect({0, 0, 10, 10}, m_stage->root());
        bool killedDone = false;
        Tween::to(v, 1, {{"y", 100}}, 0, [&] { killedDone = true; });
        driver.run(100);
        // Killing leaves the view where it stands and drops the completion call, as the checks
        // after another 1.2 seconds show.
        Tween::killTweensOf(v);
        const qreal stopped = v->y();
        driver.run(1200);
        QCOMPARE(v->y(), stopped);
        QVERIFY(!killedDone);

        // A later tween takes a property over once it starts; a delayed one waits its turn.
        bool firstDone = false, secondDone = false;
        Tween::to(v, 0.5, {{"x", 100}, {"y", 0}}, 0, [&] { firstDone = true; });
        Tween::to(v, 0.5, {{"x", -100}}, 1.0, [&] { secondDone = true; });
        // The first tween is through after 500 ms while the second still waits until 1000, so the
        // first keeps x and completes normally.
        driver.run(600);
        QCOMPARE(v->x(), 100.0);
        QVERIFY(firstDone);
        driver.run(1000);
        QCOMPARE(v->x(), -100.0);
        QVERIFY(secondDone);

        bool replacedDone = false;
        Tween::to(v, 1, {{"x", 500}}, 0, [&] { replacedDone = true; });
        driver.run(100);
        // This one starts without delay and takes x, the sole property of the running tween. With
        // nothing left to animate, that tween ends without its completion call.
        Tween::to(v, 0.2, {{"x", 0}});
        driver.run(1200);
        QCOMPARE(v->x(), 0.0);
        QVERIFY(!replacedDone); // every property was taken over
    }

    void zeroLengthTweenAppliesAtOnce()
    {
        ManualAnimationDriver driver;
        View *v = rect({0, 0, 10, 10}, m_stage->root());
        Tween::to(v, 1, {{"x", 100}});
        driver.run(100);
        bool done = false;
        Tween::to(v, 0, {{"x", 5}, {"alpha", 0.5}}, 0, [&] { done = true; });
        // The values are checked before any driver.run(), so Tween::to() must have set them and
        // called the completion before returning.
        QCOMPARE(v->x(), 5.0);
        QCOMPARE(v->alpha(), 0.5);
        QVERIFY(done);
        driver.run(1000);
        QCOMPARE(v->x(), 5.0); // the longer tween lost x
    }

    void completionMayDeleteTheView()
    {
        ManualAnimationDriver driver;
        // QPointer turns null when the view is deleted, which lets the test see the deletion
        // without touching freed memory.
        QPointer<View> v = rect({0, 0, 10, 10}, m_stage->root());
        Tween::to(v, 0.1, {{"x", 10}}, 0, [&] { delete v.data(); });
        driver.run(200);
        QVERIFY(v.isNull());
        // Runs on past the deletion, since a tween step left over for the view would reach a
        // deleted object here.
        driver.run(100);
    }

    void frameTicksWhileListened()
    {
        ManualAnimationDriver driver;
        int frames = 0;
        auto connection = connect(m_stage.get(), &Stage::frame, this, [&] { ++frames; });
        driver.run(160);
        // At sixty frames a second, 160 ms holds 9.6 frames, so nine whole ones are the least to
        // expect.
        QVERIFY(frames >= 9);
        disconnect(connection);
        const int seen = frames;
        driver.run(160);
        QCOMPARE(frames, seen);
    }
};

// The stage is a widget, so this needs the main function that creates a full application with
// widget support.
QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
