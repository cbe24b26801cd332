/*
 * Checks that the entries of tabBarButtons from the fifth on become rows of MorePage, each with a
 * title, a flattened icon and a response to touch. build writes the modules, loads them and puts
 * the page on the fixture's stage. The tests then read the rows, or press and release through the
 * fixture and look at the pages collected in gotos. init makes a new fixture for each test, so a
 * test has to call build before it uses m_page.
 */
#include "PageFixture.h"
#include "TestSupport.h"

#include "pages/MorePage.h"
#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/MoreItem.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

class TestMore : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;
    MorePage *m_page = nullptr;

    void build(const QVariantList &tabs)
    {
        m_fx->store.writeModule(QStringLiteral("QXApp"),
                                PageFixture::listLook({{"tabBarButtons", tabs}}));
        // mid(2) drops the QX, so QXMusic is titled Music. QXHome and QXVideos get no module here,
        // which entriesWithoutARowOfTheirOwn relies on.
        for (const QString &module : QStringList {"QXMusic", "QXShows", "QXPhotos"})
            m_fx->store.writeModule(module, {{"navigationBarTitle", module.mid(2)}});
        // Opaque on its left half only.
        QImage half(40, 40, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared before the left half is painted.
        half.fill(Qt::transparent);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                half.setPixel(x, y, qRgba(255, 0, 0, 255));
        const QString icon = m_fx->store.writeImage(QStringLiteral("bio-tab.png"), half);
        m_fx->store.writeModule(QStringLiteral("QXBiography"),
                                {{"navigationBarTitle", "the story"}, {"tabBarImageURL", icon}});
        m_fx->store.writeModule(QStringLiteral("QXBrowser"), {{"navigationBarTitle", "web"}});
        m_fx->store.writeModule(QStringLiteral("QXSites"),
                                {{"navigationBarTitle", "fan  sites"}, {"tabBarImageURL", ""}});
        QVERIFY(m_fx->load());
        m_page
            = new MorePage(m_fx->store.model(), m_fx->store.controller(), QStringLiteral("more"));
        m_fx->stage.root()->addChild(m_page);
        m_page->setVisible(true);
        QVERIFY(m_fx->store.loadContent());
    }
    [[nodiscard]] QPointF rowCentre(int row) const
    {
        // Row 1 starts one row height down, so with a height of 40 its centre would be at 60.
        return {200, (row + 0.5) * MoreItem::currentRowHeight()};
    }
    // The icon as the row shows it, 30 x 30.
    [[nodiscard]] static QImage icon(MoreItem *item)
    {
        const View *holder = item->iconHolder();
        // The whole item is drawn and the holder's rectangle cut out, so the picture includes
        // whatever the row does to the icon when it is shown.
        return Bitmap::capture(item).copy(QRectF(holder->pos(), QSizeF(30, 30)).toRect());
    }

private Q_SLOTS:

    void init() { m_fx = std::make_unique<PageFixture>(); }
    void cleanup() { m_fx.reset(); }

    void rowsFromTheFifthEntry()
    {
        // Seven entries less the first four leave three rows.
        build({"QXHome", "QXMusic", "QXShows", "QXPhotos", "QXBiography", "QXBrowser", "QXSites"});
        const QList<MoreItem *> &items = m_page->items();
        QCOMPARE(items.size(), 3);
        // Each word gets a capital, and the double blank in "fan  sites" must survive it.
        const QStringList titles {"The Story", "Web", "Fan  Sites"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(items[i]->y(), i * ResizeUtil::getResizedHeightDimension(40));
            QCOMPARE(items[i]->titleField()->text(), titles[i]);
            QCOMPARE(items[i]->titleField()->x(), 50.0);
            // Centred in the height of the row: a height of 40 would leave (40 - 30) / 2 = 5 above
            // the icon.
            QCOMPARE(items[i]->iconHolder()->pos(),
                     QPointF(7, (MoreItem::currentRowHeight() - 30) / 2));
            QCOMPARE(items[i]->iconHolder()->width(), 30.0);
            QCOMPARE(items[i]->iconHolder()->height(), 30.0);
        }
        QCOMPARE(items[2]->titleField()->font().pixelSize(), 25);
        // The rows are placed, not stacked: the list does not scroll for them.
        QCOMPARE(m_page->contentHeight(), 0.0);
    }

    void iconsAreFlattened()
    {
        build({"QXHome", "QXMusic", "QXShows", "QXPhotos", "QXBiography", "QXSites"});
        // The module's own picture: its shape in 0xAAAAAA, clear where it is clear.
        const QImage own = icon(m_page->items()[0]);
        QCOMPARE(own.size(), QSize(30, 30));
        // The picture is 40 wide and opaque up to 20; shown at 30, that edge falls at 15. So x = 5
        // lies well inside the shape and x = 25 well outside, clear of any smoothing at the edge.
        QCOMPARE(own.pixel(5, 15), qRgba(0xAA, 0xAA, 0xAA, 0xFF));
        QCOMPARE(qAlpha(own.pixel(25, 15)), 0);
        // The built-in icon is flattened the same way.
        const QImage builtIn = icon(m_page->items()[1]);
        int opaque = 0;
        for (int y = 0; y < builtIn.height(); ++y) {
            for (int x = 0; x < builtIn.width(); ++x) {
                const QRgb p = builtIn.pixel(x, y);
                // Partly transparent edge pixels are left out, since their colour can be off by
                // rounding. The mask drops the alpha byte before the colours are compared.
                if (qAlpha(p) == 255) {
                    ++opaque;
                    QCOMPARE(p & 0xFFFFFF, QRgb(0xAAAAAA));
                }
            }
        }
        // Without this a blank icon would pass, as the loop would have compared nothing.
        QVERIFY(opaque > 20);
    }

    void entriesWithoutARowOfTheirOwn()
    {
        // The fifth entry repeats the first, the sixth is empty and the seventh has no module.
        // Each of them still takes a row, so the rows after it keep their places.
        build({"QXHome", "QXMusic", "QXShows", "QXPhotos", "QXHome", "", "QXVideos"});
        const QList<MoreItem *> &items = m_page->items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->titleField()->text(), QStringLiteral("Home"));
        QCOMPARE(items[1]->titleField()->text(), QString());
        QCOMPARE(items[2]->titleField()->text(), QStringLiteral("Videos"));
        // Neither entry has a module to name a picture, so both must show the same one.
        QCOMPARE(icon(items[0]), icon(items[2]));
        QVERIFY(!icon(items[0]).isNull());

        // The row of the empty entry can be pressed, but must not open anything.
        m_fx->touch.press(rowCentre(1));
        m_fx->touch.release(rowCentre(1));
        QVERIFY(m_fx->gotos.isEmpty());
        m_fx->touch.press(rowCentre(2));
        m_fx->touch.release(rowCentre(2));
        QCOMPARE(m_fx->gotos, QStringList {"videos"});
    }

    void pressingARow_data()
    {
        // Where the finger is released, measured from the centre of the row.
        QTest::addColumn<QPointF>("moveBy");
        QTest::addColumn<QStringList>("gotos");
        QTest::addRow("tap") << QPointF(0, 0) << QStringList {"browser"};
        QTest::addRow("drag inside the row") << QPointF(120, 15) << QStringList {"browser"};
        QTest::addRow("leaves the row") << QPointF(0, 200) << QStringList {};
        // The offset gives just the last point, here the starting point again; the trip outside is
        // added in the test, which knows this row by its tag.
        QTest::addRow("leaves and comes back") << QPointF(0, 0) << QStringList {};
    }
    void pressingARow()
    {
        QFETCH(QPointF, moveBy);
        QFETCH(QStringList, gotos);
        build({"QXHome", "QXMusic", "QXShows", "QXPhotos", "QXBiography", "QXBrowser"});
        MoreItem *row = m_page->items()[1];
        const QPointF start = rowCentre(1);
        m_fx->touch.press(start);
        QCOMPARE(row->highlight()->alpha(), 1.0);
        // Leaving the row gives up the press for good: coming back to the same point before the
        // release must not open the page.
        if (QTest::currentDataTag() == QLatin1String("leaves and comes back"))
            m_fx->touch.move(start + QPointF(0, 200));
        m_fx->touch.move(start + moveBy);
        m_fx->touch.release(start + moveBy);
        // The highlight goes out whether or not the press counted.
        QCOMPARE(row->highlight()->alpha(), 0.0);
        QCOMPARE(m_fx->gotos, gotos);
    }
};

QTEST_MAIN(TestMore)
#include "tst_more.moc"
