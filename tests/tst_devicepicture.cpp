/*
 * Checks that a picture painted through DevicePicture looks like the same picture painted straight
 * by QPainter, and that copies kept for repainting follow later changes. The painter tests draw
 * seeded noise onto a plain background both ways and compare the results channel by channel. They
 * also check the Drawn value that draw() returns, calling prepare() between draws so that the next
 * one can use a copy. The stage tests show a scene, change it, and demand the same pixels as a
 * fresh stage that had the change before it was first shown.
 */
#include "TestSupport.h"

#include "platform/Bitmap.h"
#include "platform/DevicePicture.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Noise with every alpha, so that a wrong sample or offset shows.
QImage noise(QSize size, bool alpha)
{
    // The fixed seed gives the same picture on every run. C++ leaves the order in which the
    // arguments of qRgba are evaluated open, so compare pictures made by this function with each
    // other, not with fixed pixel values.
    QImage image(size, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgba(random.bounded(256), random.bounded(256), random.bounded(256),
                                 alpha ? random.bounded(256) : 255));
    }
    return image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                       : QImage::Format_RGB32);
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    // Walks the size of a and reads the same places in b, so b must be at least as large. Pixels
    // (30, 60, 90) and (33, 60, 88) give 3.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                              qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

QImage background()
{
    // Opaque, so that translucent noise blends into the colours. The size leaves room for the
    // largest picture drawn here: 80 x 60 at scale 1.5, moved by 11.5, ends at x = 131.5.
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 60, 90));
    return image;
}

void prepare(QPainter &painter, QPointF at, qreal scale, qreal opacity)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    // Translate before scale, so that the place counts in device pixels: a box 36 wide at 5.33 and
    // scale 1.25 spans 5.33 to 50.33. The other way round it would start at 6.66.
    painter.translate(at);
    painter.scale(scale, scale);
}

} // namespace

class TestDevicePicture : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private Q_SLOTS:
    void drawsWhatTheEngineDraws_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<bool>("alpha");
        QTest::addRow("unscaled, fractional")
            << QSize(60, 50) << QSizeF(60, 50) << 1.0 << QPointF(5.5, 3.25) << true << 1.0 << true;
        // 45 pixels in a box of 36 at scale 1.25 cover 45 device pixels, so the sizes match and
        // just the fraction of the place is left to get right.
        QTest::addRow("box and scale cancel") << QSize(45, 45) << QSizeF(36, 36) << 1.25
                                              << QPointF(5.33, 3.8) << false << 1.0 << false;
        QTest::addRow("box and scale cancel, smoothed")
            << QSize(45, 45) << QSizeF(36, 36) << 1.25 << QPointF(5.33, 3.8) << true << 1.0 << true;
        QTest::addRow("enlarged") << QSize(80, 60) << QSizeF(80, 60) << 1.5 << QPointF(0, 3.5)
                                  << false << 1.0 << false;
        QTest::addRow("enlarged, smoothed, faded")
            << QSize(80, 60) << QSizeF(80, 60) << 1.5 << QPointF(5.75, 3.2) << true << 0.6 << true;
        QTest::addRow("shrunk into its box")
            << QSize(64, 64) << QSizeF(30, 30) << 1.0 << QPointF(5.25, 3.5) << true << 1.0 << true;
    }
    void drawsWhatTheEngineDraws()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, box);
        QFETCH(qreal, scale);
        QFETCH(QPointF, at);
        QFETCH(bool, smooth);
        QFETCH(qreal, opacity);
        QFETCH(bool, alpha);
        const QImage image = noise(picture, alpha);
        QImage expected = background();
        {
            QPainter painter(&expected);
            prepare(painter, at, scale, opacity);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            painter.drawImage(QRectF(QPointF(0, 0), box), image);
        }
        // Drawn directly until the copy is made, then from the copy.
        DevicePicture shown;
        for (int pass = 0; pass < 2; ++pass) {
            QImage actual = background();
            QPainter painter(&actual);
            prepare(painter, at, scale, opacity);
            const DevicePicture::Drawn drawn
                = shown.draw(&painter, QRectF(QPointF(0, 0), box), image, smooth, true);
            QVERIFY(drawn != DevicePicture::Drawn::Rounded);
            QVERIFY(pass == 0 || drawn == DevicePicture::Drawn::Blitted);
            painter.end();
            // Called between the passes, because the second is expected to find the copy ready.
            shown.prepare();
            // Rounding of the two blends where a copy is drawn faded; nothing a person sees.
            QVERIFY2(largestDifference(actual, expected) <= 2, qPrintable(QString::number(pass)));
        }
    }

    void movingPictureIsExactOnceStill()
    {
        const QImage image = noise({80, 60}, false);
        DevicePicture shown;
        DevicePicture::Drawn drawn {};
        // Each call sets drawn to the way just taken, so check it before the next call.
        const auto drawAt = [&](QPointF at) {
            QImage out = background();
            QPainter painter(&out);
            prepare(painter, at, 1.5, 1);
            drawn = shown.draw(&painter, QRectF(0, 0, 80, 60), image, true, true);
            return out;
        };
        const auto direct = [&](QPointF at) {
            QImage out = background();
            QPainter painter(&out);
            prepare(painter, at, 1.5, 1);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, 0, 80, 60), image);
            return out;
        };
        drawAt({10.25, 4});
        QCOMPARE(drawn, DevicePicture::Drawn::Directly);
        // The copy now belongs to the draw at x = 10.25. The next place, 11.5, has another
        // fraction of a pixel, so the copy cannot land there exactly.
        shown.prepare();
        // On the move the copy is reused, rounded to the pixel.
        QVERIFY(largestDifference(drawAt({11.5, 4}), direct({11.5, 4})) > 8);
        QCOMPARE(drawn, DevicePicture::Drawn::Rounded);
        // Still at the same place: drawn exactly again, then copied there.
        QVERIFY(largestDifference(drawAt({11.5, 4}), direct({11.5, 4})) <= 2);
        QCOMPARE(drawn, DevicePicture::Drawn::Directly);
        shown.prepare();
        QVERIFY(largestDifference(drawAt({11.5, 4}), direct({11.5, 4})) <= 2);
        QCOMPARE(drawn, DevicePicture::Drawn::Blitted);
    }

    void shownPictureFollowsChanges_data()
    {
        // The number selects the case in apply() below. A new row needs its own case there, since
        // an unknown number changes nothing and fails at after != before.
        QTest::addColumn<int>("change");
        QTest::addRow("picture replaced") << 0;
        QTest::addRow("draw size") << 1;
        QTest::addRow("exposure") << 2;
        QTest::addRow("alpha mask") << 3;
        QTest::addRow("holder rescaled") << 4;
        QTest::addRow("moved") << 5;
    }
    void shownPictureFollowsChanges()
    {
        QFETCH(int, change);
        const QImage first = noise({40, 30}, true);
        const QImage second = noise({50, 20}, false);
        QImage mask(2, 1, QImage::Format_ARGB32);
        mask.setPixelColor(0, 0, QColor(0, 0, 0, 255));
        mask.setPixelColor(1, 0, QColor(0, 0, 0, 60));
        // A scaled picture at a fractional place, the kind that is drawn from a copy.
        const auto build = [](Stage &stage, const QImage &image) {
            auto *holder = new View(stage.root());
            holder->setPos(10.5, 20.25);
            holder->setScaleX(1.5);
            holder->setScaleY(1.5);
            auto *bitmap = new Bitmap(image, holder);
            bitmap->setSmoothing(true);
            return bitmap;
        };
        const auto apply = [&](Bitmap *bitmap, int what) {
            switch (what) {
            case 0:
                bitmap->setImage(second);
                break;
            case 1:
                bitmap->setDrawSize({60, 50});
                break;
            case 2:
                bitmap->setExposure(1.6);
                break;
            case 3:
                bitmap->setAlphaMask(mask);
                break;
            case 4:
                bitmap->parentView()->setScaleX(0.7);
                break;
            case 5:
                // From (10.5, 20.25) the fractions change too, not just the whole pixels.
                bitmap->parentView()->setPos(30.75, 41.5);
                break;
            }
        };
        Stage stage(QSize(200, 200));
        Bitmap *shown = build(stage, first);
        // Painted on screen, so that after the frame the picture has a copy at its scale.
        const QImage before = onScreen(stage);
        // An unchanged stage has to repaint to the same pixels. Otherwise a difference found below
        // could come from repainting alone.
        QCOMPARE(onScreen(stage), before);
        apply(shown, change);

        Stage fresh(QSize(200, 200));
        // Changed before it is first shown, so it never painted the old state.
        apply(build(fresh, first), change);
        const QImage after = onScreen(stage);
        // Without this, a change that has no visible effect would pass the comparison below.
        QVERIFY(after != before);
        QCOMPARE(after, onScreen(fresh));
        QCOMPARE(stage.grabScreen(), fresh.grabScreen());
    }

    void filteredViewFollowsChanges()
    {
        // A scaled view with a glow: its filtered look is drawn from a copy at the shown scale.
        const auto build = [](Stage &stage, QColor color) {
            auto *holder = new View(stage.root());
            holder->setPos(20.5, 30.25);
            holder->setScaleX(1.25);
            holder->setScaleY(1.25);
            auto *shape = new Shape(holder);
            shape->drawRoundRect({0, 0, 60, 30}, 8, 8, color);
            // The filter sits on the holder while the colour changes in its child, so the change
            // has to reach the view above.
            holder->setFilters({Filter::glow(0xFFFFFF, 0.8, 4, 4, 2, 2)});
            return shape;
        };
        Stage stage(QSize(200, 200));
        Shape *shape = build(stage, Qt::red);
        const QImage before = onScreen(stage);
        QCOMPARE(onScreen(stage), before);
        // Same rectangle in another colour: the bounds stay equal, so a copy checked by size alone
        // would stay red.
        shape->clear();
        shape->drawRoundRect({0, 0, 60, 30}, 8, 8, QColor(Qt::blue));

        Stage fresh(QSize(200, 200));
        build(fresh, Qt::blue);
        const QImage after = onScreen(stage);
        QVERIFY(after != before);
        QCOMPARE(after, onScreen(fresh));
    }

private:
    // What the window shows after a frame and whatever the frame left to do after it.
    static QImage onScreen(Stage &stage)
    {
        stage.show();
        // Two null images compare equal, so a window that is never exposed fails at after !=
        // before, not at the first comparison.
        if (!QTest::qWaitForWindowExposed(&stage))
            return {};
        // repaint() paints at once. Work posted during that paint runs in sendPostedEvents(), and
        // the second repaint() shows its result; without it the grab could still hold the first
        // look.
        stage.viewport()->repaint();
        QCoreApplication::sendPostedEvents();
        stage.viewport()->repaint();
        return stage.screen()->grabWindow(stage.winId()).toImage();
    }
};

QTEST_MAIN(TestDevicePicture)
#include "tst_devicepicture.moc"
