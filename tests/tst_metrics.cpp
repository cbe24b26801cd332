/*
 * Pins the numbers that come out of two sets of static helpers: lengths and font sizes scaled to
 * the screen, and colours parsed from text into packed integers. Both are table driven, with the
 * expected values worked out beforehand. The screen size is state shared by the whole process, so
 * screenMetrics() sets it for its row before it asks for any length, and cleanup() puts it back
 * afterwards.
 */
#include "utils/ColorUtils.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

#include <cmath>

namespace {

bool near(qreal actual, qreal expected)
{
    // The tables round to two decimals, which can be off by up to 0.005.
    return std::abs(actual - expected) < 0.005;
}

} // namespace

class TestMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ResizeUtil::setScreenSize({480, 800}); }

    void screenMetrics_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("titleBar");
        QTest::addColumn<qreal>("tabBar");
        QTest::addColumn<qreal>("statusBar");
        QTest::addColumn<qreal>("pageHeight");
        QTest::addColumn<qreal>("designScale");
        QTest::addColumn<int>("titleText");
        QTest::addColumn<qreal>("tabIcon");
        QTest::addColumn<qreal>("titleFieldSize");
        QTest::addColumn<qreal>("fieldWidth");

        // The expected values follow from height / 480 and width / 360. At 480x800 a height of 41
        // gives 41 * 800 / 480 = 68.33 and a width of 25 gives 25 * 480 / 360 = 33.33. Fonts
        // follow the height (14 gives 23.33), the minimum dimension the smaller factor (30 gives
        // 40).
        QTest::addRow("480x800") << QSize(480, 800) << 68.33 << 86.67 << 33.33 << 611.67 << 1.5
                                 << 23 << 40.0 << 23.33 << 346.67;
        QTest::addRow("320x480") << QSize(320, 480) << 41.0 << 52.0 << 22.22 << 364.78 << 0.9939
                                 << 14 << 26.67 << 14.0 << 231.11;
    }

    // The shared metrics that the bars and pages derive from the resizing rules.
    void screenMetrics()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, titleBar);
        QFETCH(qreal, tabBar);
        QFETCH(qreal, statusBar);
        QFETCH(qreal, pageHeight);
        QFETCH(qreal, designScale);
        QFETCH(int, titleText);
        QFETCH(qreal, tabIcon);
        QFETCH(qreal, titleFieldSize);
        QFETCH(qreal, fieldWidth);
        ResizeUtil::setScreenSize(screen);

        QCOMPARE(ResizeUtil::getScreenWidth(), screen.width());
        QCOMPARE(ResizeUtil::getScreenHeight(), screen.height());

        const qreal title = ResizeUtil::getResizedHeightDimension(41);
        const qreal tabs = ResizeUtil::getResizedHeightDimension(52);
        const qreal status = ResizeUtil::getResizedWidthDimension(25);
        const qreal page = ResizeUtil::getScreenHeight() - tabs - title - status;
        QVERIFY2(near(title, titleBar), qPrintable(QString::number(title)));
        QVERIFY2(near(tabs, tabBar), qPrintable(QString::number(tabs)));
        QVERIFY2(near(status, statusBar), qPrintable(QString::number(status)));
        QVERIFY2(near(page, pageHeight), qPrintable(QString::number(page)));

        // The tighter side wins: at 480x800 it is the width, min(1.5, 1.667), at 320x480 the page
        // height, min(1, 0.9939).
        const qreal scale = std::min(ResizeUtil::getScreenWidth() / 320, page / 367);
        QVERIFY2(std::abs(scale - designScale) < 0.0005, qPrintable(QString::number(scale)));
        // The fraction is dropped, not rounded: 23.33 becomes 23.
        QCOMPARE(int(std::floor(ResizeUtil::getResizedFontSize(14))), titleText);
        QVERIFY(near(ResizeUtil::getResizedMinDimension(30), tabIcon));
        QVERIFY(near(ResizeUtil::getResizedFontSize(14), titleFieldSize));
        QVERIFY(near(ResizeUtil::getResizedWidthDimension(260), fieldWidth));
    }

    void colourStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("colour");

        QTest::addRow("grey") << "(178,178,178,1)" << 0xB2B2B2u;
        QTest::addRow("black") << "(0,0,0,1)" << 0x000000u;
        QTest::addRow("white") << "(255,255,255,1)" << 0xFFFFFFu;
        // The first component is the low (blue) byte.
        QTest::addRow("byte order") << "(250,175,64,1)" << 0x40AFFAu;
        QTest::addRow("alpha ignored") << "(250,175,64,0)" << 0x40AFFAu;
        QTest::addRow("long alpha ignored") << "(250,175,64,0.5)" << 0x40AFFAu;
        QTest::addRow("blanks") << "( 1, 2 ,3,1)" << 0x030201u;
        QTest::addRow("line break after comma") << "(250,\n175,\r\n64,1)" << 0x40AFFAu;
        // An empty component counts as 0, while one that isn't a number turns the whole result
        // into 0.
        QTest::addRow("empty component") << "(,175,64,1)" << 0x40AF00u;
        // 256 is 0x100, so it carries into the next byte instead of stopping at 255.
        QTest::addRow("not clamped") << "(256,0,0,1)" << 0x000100u;
        QTest::addRow("not a number") << "(red,175,64,1)" << 0u;
        // Fewer than three components give 0, which a caller can't tell from black.
        QTest::addRow("two components") << "(250,175)" << 0u;
        QTest::addRow("one component") << "(250)" << 0u;
        QTest::addRow("empty text") << "" << 0u;
        QTest::addRow("garbage") << "x" << 0u;
    }

    void colourStrings()
    {
        QFETCH(QString, text);
        QFETCH(quint32, colour);
        QCOMPARE(ColorUtils::fromModuleColor(text), colour);
    }

    void toQColor()
    {
        const QColor c = ColorUtils::toQColor(0x40AFFA, 0.5);
        QCOMPARE(c.red(), 0x40);
        QCOMPARE(c.green(), 0xAF);
        QCOMPARE(c.blue(), 0xFA);
        // 0.5 * 255 is 127.5, rounded up to 128.
        QCOMPARE(c.alpha(), 128);
        QCOMPARE(ColorUtils::toQColor(0xCCCCCC).alpha(), 255);
    }
};

QTEST_MAIN(TestMetrics)
#include "tst_metrics.moc"
