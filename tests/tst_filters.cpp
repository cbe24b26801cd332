/*
 * Checks filters at two levels. The first tests pass a small picture with a white square through
 * FilterRenderer and read single pixels inside, beside and far from the square. The last one sets
 * a filter on a View and reads the stage's screen, where the filtered result must follow when
 * children are added or deleted or the view moves, and then a capture taken off the stage.
 */
#include "TestSupport.h"

#include "platform/Bitmap.h"
#include "platform/FilterRenderer.h"
#include "platform/Shape.h"
#include "platform/Stage.h"

#include <QPainter>
#include <QtTest>

namespace {

Shape *rect(const QRectF &r, View *parent, QColor color)
{
    auto *shape = new Shape(parent);
    shape->drawRect(r, color);
    return shape;
}

// A transparent picture of size with a white square at square.
QImage squareOn(QSize size, QRect square)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before the alpha checks
    // around the square mean anything.
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(square, Qt::white);
    return image;
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<Stage> m_stage;

private Q_SLOTS:
    void init()
    {
        m_stage = std::make_unique<Stage>(QSize(480, 800));
        m_stage->show();
        // The screen is grabbed by tests, so the window has to be exposed before they start.
        QVERIFY(QTest::qWaitForWindowExposed(m_stage.get()));
    }
    void cleanup() { m_stage.reset(); }

    void dropShadowAndGlow()
    {
        const QImage source = squareOn({40, 40}, {10, 10, 10, 10});
        // The angle splits the distance: 4 * cos 45° is about 2.8, rounded to 3 px each way. The
        // square covers 10 to 19, so its unblurred shadow covers 13 to 22 and (22, 22) is its last
        // pixel.
        const QImage shadow
            = FilterRenderer::apply(source, {Filter::dropShadow(4, 45, 0x000000, 1, 0, 0)});
        QCOMPARE(shadow.pixelColor(15, 15), QColor(Qt::white)); // drawn over its shadow
        QCOMPARE(shadow.pixelColor(22, 22), QColor(Qt::black)); // 4 px down and right
        QCOMPARE(shadow.pixelColor(5, 5).alpha(), 0);

        const QImage glow = FilterRenderer::apply(source, {Filter::glow(0xFF0000, 1, 6, 6, 2)});
        // Two pixels left of the square, within the blur of 6. pixelColor() undoes the
        // premultiplication, so red reads 255 even where the glow is half transparent.
        const QColor edge = glow.pixelColor(8, 15);
        QVERIFY(edge.alpha() > 100);
        QCOMPARE(edge.red(), 255);
        QCOMPARE(edge.green(), 0);
        QCOMPARE(glow.pixelColor(0, 0).alpha(), 0);

        // The last flag takes the source out of the result. The flag before it, set in the next
        // case, keeps the glow inside the shape.
        const QImage knocked
            = FilterRenderer::apply(source, {Filter::glow(0xFF0000, 1, 6, 6, 2, 1, false, true)});
        QCOMPARE(knocked.pixelColor(15, 15).alpha(), 0); // only the glow is left
        QVERIFY(knocked.pixelColor(8, 15).alpha() > 100);

        const QImage inner
            = FilterRenderer::apply(source, {Filter::glow(0x0000FF, 1, 4, 4, 2, 1, true)});
        // The pixel is on the square's left edge, where blue over white lowers red and leaves blue
        // high.
        QVERIFY(inner.pixelColor(10, 15).blue() > inner.pixelColor(10, 15).red());
        QCOMPARE(inner.pixelColor(5, 5).alpha(), 0); // nothing outside
    }

    void bevelLightsOneSideAndShadesTheOther()
    {
        const QImage source = squareOn({40, 40}, {10, 10, 20, 20});
        const QImage bevel = FilterRenderer::apply(
            source, {Filter::bevel(2, 45, 0xFF0000, 1, 0x0000FF, 1, 2, 2, 3)});
        // The square covers 10 to 29, so these are its top left and bottom right corners. With the
        // angle of 45 the first colour lights the former and the second shades the latter; the
        // middle is too far from an edge to be tinted.
        const QColor lit = bevel.pixelColor(10, 10);
        const QColor shaded = bevel.pixelColor(29, 29);
        QVERIFY(lit.red() > 200 && lit.blue() < 100);
        QVERIFY(shaded.blue() > 200 && shaded.red() < 100);
        QCOMPARE(bevel.pixelColor(20, 20), QColor(Qt::white));
        QCOMPARE(bevel.pixelColor(5, 5).alpha(), 0); // an inner bevel stays inside

        const QImage outer = FilterRenderer::apply(
            source,
            {Filter::bevel(2, 45, 0xFF0000, 1, 0x0000FF, 1, 2, 2, 1, 1, Filter::Placement::Outer)});
        // Two pixels beyond the last row and column of the square, where only an outer bevel can
        // draw.
        QVERIFY(outer.pixelColor(31, 31).blue() > 100);
        QCOMPARE(outer.pixelColor(20, 20), QColor(Qt::white));
    }

    void filtersShowOnStageAndInCaptures()
    {
        // The white ground makes a lost shadow show as white, so the checks can tell it from a
        // drawn one.
        rect({0, 0, 480, 800}, m_stage->root(), Qt::white);
        View *filtered = new View(m_stage->root());
        rect({0, 0, 20, 20}, filtered, Qt::red);
        filtered->setPos(100, 100);
        // An angle of 90 points straight down. The square covers y 100 to 119 and its shadow 106
        // to 125, so y 124 shows shadow alone.
        filtered->setFilters({Filter::dropShadow(6, 90, 0x000000, 1, 0, 0)});
        QImage screen = m_stage->grabScreen();
        QCOMPARE(screen.pixelColor(110, 110), QColor(Qt::red));
        QCOMPARE(screen.pixelColor(110, 124), QColor(Qt::black)); // 6 px below the square
        QCOMPARE(screen.pixelColor(130, 110), QColor(Qt::white));
        // A child drawing more is filtered again.
        Shape *wider = rect({0, 0, 40, 20}, filtered, Qt::red);
        // The child now reaches x 139, so (135, 124) is in the shadow; with the first square alone
        // the shadow ends at x 119.
        screen = m_stage->grabScreen();
        QCOMPARE(screen.pixelColor(135, 124), QColor(Qt::black));
        // Deleting a child must also refresh the filtered result, or its shadow would remain on
        // the screen.
        delete wider;
        screen = m_stage->grabScreen();
        QCOMPARE(screen.pixelColor(135, 124), QColor(Qt::white));
        // Moving it moves the shadow along.
        filtered->setPos(200, 100);
        screen = m_stage->grabScreen();
        QCOMPARE(screen.pixelColor(210, 124), QColor(Qt::black));
        QCOMPARE(screen.pixelColor(110, 124), QColor(Qt::white));

        View holder;
        // Moves the view from the stage to a holder that is not on any stage, so the capture has
        // to apply the filter by itself.
        holder.addChild(filtered);
        filtered->setPos(0, 0);
        // The see-through rectangle reaches down to y 40, so the holder's contents extend past
        // (10, 24) even when the shadow is gone.
        rect({0, 0, 20, 40}, &holder, QColor(0, 0, 0, 0));
        QCOMPARE(Bitmap::capture(&holder).pixelColor(10, 24), QColor(Qt::black));

        filtered->clearFilters();
        QCOMPARE(Bitmap::capture(&holder).pixelColor(10, 24).alpha(), 0);
    }
};

QTEST_MAIN(TestFilters)
#include "tst_filters.moc"
