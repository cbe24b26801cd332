/*
 * Checks the helpers that place, draw and mirror views. Layout tests place shapes against a
 * reference and compare positions worked out by hand; drawing tests compare bounds and captured
 * pixels; one test clicks on an invisible figure on a shown stage. The reflection tests reflect a
 * view and check the size, place and captured pixels of the result. The DrawShape makers hand out
 * bare pointers, which the tests either wrap in unique_ptr or give to a parent view.
 */
#include "TestSupport.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/View.h"
#include "utils/AlignUtil.h"
#include "utils/DrawShape.h"
#include "utils/Reflection.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void distribute_data()
    {
        QTest::addColumn<bool>("direction");
        QTest::addColumn<QList<qreal>>("sizes");
        QTest::addColumn<qreal>("reference");
        QTest::addColumn<QList<qreal>>("positions");

        // The gaps before, between and after the views are equal: (300 - 3 * 50) / 4 = 37.5, so
        // the second view starts at 37.5 + 50 + 37.5 = 125.
        QTest::addRow("three across") << AlignUtil::H << QList<qreal> {50, 50, 50} << 300.0
                                      << QList<qreal> {37.5, 125, 212.5};
        QTest::addRow("mixed widths")
            << AlignUtil::H << QList<qreal> {20, 60} << 200.0 << QList<qreal> {40, 100};
        QTest::addRow("one down") << AlignUtil::V << QList<qreal> {100} << 300.0
                                  << QList<qreal> {100};
        QTest::addRow("empty") << AlignUtil::V << QList<qreal> {} << 300.0 << QList<qreal> {};
        // Too wide for the reference, so the gap turns negative: (300 - 400) / 3 = -33.3. The
        // first view sticks out on the left, and the second starts at -33.3 + 200 - 33.3 = 133.3,
        // over the end of the first.
        QTest::addRow("overlapping") << AlignUtil::H << QList<qreal> {200, 200} << 300.0
                                     << QList<qreal> {-100.0 / 3, 400.0 / 3};
    }

    void distribute()
    {
        QFETCH(bool, direction);
        QFETCH(QList<qreal>, sizes);
        QFETCH(qreal, reference);
        QFETCH(QList<qreal>, positions);

        std::unique_ptr<Shape> area(DrawShape::rect(direction == AlignUtil::H ? reference : 10,
                                                    direction == AlignUtil::H ? 10 : reference));
        // The reference's own position is never read.
        area->setPos(1000, 1000);
        // owned keeps the shapes alive; views just borrows their pointers.
        std::vector<std::unique_ptr<Shape>> owned;
        QList<View *> views;
        for (qreal size : sizes) {
            owned.emplace_back(DrawShape::rect(size, size));
            // The 7 has to vanish along the direction and survive across it.
            owned.back()->setPos(7, 7);
            views << owned.back().get();
        }
        if (direction == AlignUtil::H)
            AlignUtil::distributeHorizontal(views, area.get());
        else
            AlignUtil::distributeVertical(views, area.get());
        for (int i = 0; i < views.size(); ++i) {
            const qreal along = direction == AlignUtil::H ? views[i]->x() : views[i]->y();
            const qreal across = direction == AlignUtil::H ? views[i]->y() : views[i]->x();
            // Thirds have no exact binary value, hence the margin. For the empty row this loop
            // does not run, and the test is that the call returns.
            QVERIFY2(qAbs(along - positions[i]) < 1e-9, qPrintable(QString::number(along)));
            QCOMPARE(across, 7.0);
        }
    }

    void align()
    {
        std::unique_ptr<Shape> reference(DrawShape::rect(300, 200));
        reference->setPos(-40, 55);
        std::unique_ptr<Shape> view(DrawShape::rect(100, 50));
        AlignUtil::alignX(view.get(), reference.get());
        // (300 - 100) / 2. The reference's own place of -40 is left out, so the result counts from
        // the reference's origin.
        QCOMPARE(view->x(), 100.0);
        AlignUtil::alignX(view.get(), reference.get(), -50);
        QCOMPARE(view->x(), 50.0);
        AlignUtil::align(view.get(), reference.get(), 10, 5);
        // The offsets are added to the centred place: 100 + 10 across and (200 - 50) / 2 + 5 = 80
        // down.
        QCOMPARE(view->pos(), QPointF(110, 80));
        // A scaled reference counts at the size it shows.
        reference->setScaleY(2);
        AlignUtil::alignY(view.get(), reference.get());
        // 200 scaled by 2 is 400, and (400 - 50) / 2 = 175.
        QCOMPARE(view->y(), 175.0);
    }

    void shapeBounds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRectF>("bounds");
        QTest::addRow("circle") << 0 << QRectF(0, 0, 20, 20);
        QTest::addRow("centred circle") << 1 << QRectF(-10, -10, 20, 20);
        QTest::addRow("rect") << 2 << QRectF(0, 0, 30, 12);
        QTest::addRow("round rect") << 3 << QRectF(0, 0, 30, 12);
        QTest::addRow("triangle") << 4 << QRectF(0, 0, 16, 24);
    }

    void shapeBounds()
    {
        QFETCH(int, kind);
        QFETCH(QRectF, bounds);
        std::unique_ptr<Shape> shape;
        switch (kind) {
        case 0:
            shape.reset(DrawShape::circle(10));
            break;
        case 1:
            shape.reset(DrawShape::circle(10, 0xCCCCCC, 1, true));
            break;
        case 2:
            shape.reset(DrawShape::rect(30, 12));
            break;
        case 3:
            shape.reset(DrawShape::roundRect(30, 12, 6));
            break;
        default:
            // The upright side comes first and the reach to the right second, so 24 by 16 measures
            // 16 wide and 24 high.
            shape.reset(DrawShape::isoscelesTriangle(24, 16));
            break;
        }
        QCOMPARE(shape->bounds(), bounds);
        QCOMPARE(shape->width(), bounds.width());
        QCOMPARE(shape->height(), bounds.height());
    }

    void shapeLooks()
    {
        // Colour is 0xRRGGBB with its own alpha; corners of a round rectangle are cut, those
        // of a plain one are not; the triangle points right.
        std::unique_ptr<Shape> rect(DrawShape::rect(20, 20, 0x40AFFA, 0.5));
        QImage look = Bitmap::capture(rect.get());
        // 0.5 * 255 = 127.5, rounded up.
        QCOMPARE(qAlpha(look.pixel(0, 0)), 128);
        rect.reset(DrawShape::rect(20, 20, 0x40AFFA));
        QCOMPARE(Bitmap::capture(rect.get()).pixel(10, 10), 0xFF40AFFAu);

        std::unique_ptr<Shape> round(DrawShape::roundRect(20, 20, 10));
        look = Bitmap::capture(round.get());
        QCOMPARE(alphaAt(look, 0, 0), 0);
        QCOMPARE(alphaAt(look, 10, 0), 255);

        std::unique_ptr<Shape> canvas(new Shape);
        // The On variants draw onto the given shape and return it. Drawings add up: 5 x 5 and 10 x
        // 8 from the same corner measure 10 x 8.
        QCOMPARE(DrawShape::rectOn(canvas.get(), 5, 5), canvas.get());
        QCOMPARE(DrawShape::roundRectOn(canvas.get(), 10, 8, 4, 2), canvas.get());
        QCOMPARE(canvas->bounds(), QRectF(0, 0, 10, 8));

        std::unique_ptr<Shape> triangle(DrawShape::isoscelesTriangle(20, 20));
        look = Bitmap::capture(triangle.get());
        // By the upright left side the middle is filled; towards the tip at the right, a place
        // close to the top is outside.
        QCOMPARE(alphaAt(look, 2, 10), 255);
        QCOMPARE(alphaAt(look, 18, 2), 0);
        QCOMPARE(QColor(qUnpremultiply(look.pixel(2, 10))).rgb() & 0xFFFFFF, 0u);
    }

    // An invisible figure still sizes its holder and takes touches for its owner.
    void transparentShapeTakesTouches()
    {
        Stage stage(QSize(480, 800));
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        View *button = new View(stage.root());
        button->setTouchTarget(true);
        button->addChild(DrawShape::rect(120, 80, 0xCCCCCC, 0));
        button->setPos(20, 30);
        QCOMPARE(button->width(), 120.0);
        QCOMPARE(button->height(), 80.0);
        QSignalSpy tap(button, &View::tap);
        // The button covers (20, 30) to (140, 110), so this click is inside and the one at (150,
        // 120) is outside, where the count must stay 1.
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, QPoint(130, 100));
        QCOMPARE(tap.count(), 1);
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, QPoint(150, 120));
        QCOMPARE(tap.count(), 1);
    }

    void reflection_data()
    {
        QTest::addColumn<qreal>("reflectionHeight");
        QTest::addColumn<qreal>("strength");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("fadeDepth");
        // The expected depth is the height's share of 255, times 0.9, times the cover's 100: 200
        // gives about 70.6 and 255 gives 90.
        QTest::addRow("callers' values") << 200.0 << 0.8 << 0.0 << 200.0 / 255 * 0.9 * 100;
        QTest::addRow("defaults") << 255.0 << 1.0 << 1.0 << 90.0;
    }

    void reflection()
    {
        QFETCH(qreal, reflectionHeight);
        QFETCH(qreal, strength);
        QFETCH(qreal, offset);
        QFETCH(qreal, fadeDepth);

        // A cover 60 x 100: red on top, blue at the bottom.
        View parent;
        View *cover = new View(&parent);
        cover->addChild(DrawShape::rect(60, 50, 0xFF0000));
        Shape *bottom = DrawShape::rect(60, 50, 0x0000FF);
        bottom->setY(50);
        cover->addChild(bottom);
        cover->setPos(12, 30);

        // With the default values the short constructor is used, so that this row checks the
        // defaults themselves and not just the same numbers passed in.
        auto *reflection = (reflectionHeight == 255 && strength == 1 && offset == 1)
            ? new Reflection(cover)
            : new Reflection(cover, reflectionHeight, strength, offset);
        parent.addChild(reflection);
        QCOMPARE(Reflection::fadeDepth(100, reflectionHeight), fadeDepth);
        QCOMPARE(reflection->x(), 12.0);
        // Right below the cover: 30 + 100 plus the offset, which gives 130 or 131.
        QCOMPARE(reflection->y(), 30 + 100 + offset);
        QCOMPARE(reflection->width(), 60.0);

        const QImage look = Bitmap::capture(reflection);
        QCOMPARE(look.height(), 100);
        // Mirrored: the bottom of the cover comes first, at the reflection's strength.
        const QColor top = QColor::fromRgba(qUnpremultiply(look.pixel(30, 0)));
        QCOMPARE(top.red(), 0);
        QCOMPARE(top.blue(), 255);
        QVERIFY2(qAbs(top.alphaF() - strength) < 0.03, qPrintable(QString::number(top.alphaF())));
        // Fading, and fully clear from the fade depth down.
        QVERIFY(alphaAt(look, 30, int(fadeDepth / 2)) < alphaAt(look, 30, 0));
        QVERIFY(alphaAt(look, 30, int(fadeDepth / 2)) > 0);
        // Starts at the first full row below the fade: 71 for a depth of 70.6, 90 for 90.
        for (int y = int(std::ceil(fadeDepth)); y < look.height(); ++y)
            QCOMPARE(alphaAt(look, 30, y), 0);

        // A snapshot: later changes of the cover do not show.
        bottom->setVisible(false);
        // Were the reflection live, hiding the blue half would take the blue from its top edge.
        QCOMPARE(QColor::fromRgba(qUnpremultiply(Bitmap::capture(reflection).pixel(30, 0))).blue(),
                 255);

        // kill() leaves an empty view that can still be measured, not a deleted one.
        reflection->kill();
        QCOMPARE(reflection->numChildren(), 0);
        QVERIFY(reflection->bounds().isEmpty());
    }

    void reflectionOfScaledView()
    {
        // As large as the view shows; it sits right under it.
        View parent;
        View *cover = new View(&parent);
        cover->addChild(DrawShape::rect(100, 100));
        cover->setScaleX(1.1);
        cover->setScaleY(0.5);
        Reflection reflection(cover, 200, 0.8, 0);
        // 100 * 1.1 across and 100 * 0.5 down, so with offset 0 the reflection starts at y = 50.
        QCOMPARE(reflection.width(), 110.0);
        QCOMPARE(reflection.height(), 50.0);
        QCOMPARE(reflection.y(), 50.0);
    }

    void reflectionOfEmptyView()
    {
        View empty;
        Reflection reflection(&empty);
        // Nothing to mirror: the constructor adds no child, and kill() has to cope with that.
        QCOMPARE(reflection.numChildren(), 0);
        reflection.kill();
        QCOMPARE(reflection.numChildren(), 0);
    }
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
