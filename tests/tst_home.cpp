/*
 * Writes home page modules with chosen layouts and picture sizes, builds a HomePage from them and
 * checks where its entries land and how a button reacts to touch. Each test calls build(), which
 * loads the modules and puts the page on the stage, and then loadContent(), which brings in the
 * pictures. The order matters because the page arranges itself from the sizes of loaded pictures.
 * The expected positions follow from sharing the free width or height evenly between the entries
 * and both edges.
 */
#include "PageFixture.h"
#include "TestSupport.h"

#include "pages/HomePage.h"
#include "platform/Stage.h"
#include "ui/HomeButton.h"
#include "utils/DynamicImage.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

using Rows = QVariantList;
using Rects = QList<QRectF>;

// The fixture is made anew for each test and data row, so modules written by one row cannot show
// up in the next.
class TestHome : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;
    // Set by build() and placed on the fixture's stage, so it is meant for use between build() and
    // cleanup() only.
    HomePage *m_page = nullptr;

    // Writes the home module and one module per page type with a picture of the given size.
    void build(const QString &style, const Rows &rows, const QMap<QString, QSize> &sizes,
               bool highlighted = false)
    {
        m_fx->store.writeModule(QStringLiteral("QXApp"),
                                {{"tabBarButtons", QVariantList {"QXHome", "QXMusic"}},
                                 {"backgroundColor", "(0,0,0,1)"}});
        m_fx->store.writeModule(QStringLiteral("QXHome"),
                                {{"layoutStyle", style}, {"buttons", rows}});
        for (const QString &module : QStringList {"QXMusic", "QXShows", "QXTwitter", "QXPhotos"}) {
            // Modules not named in sizes get a 100 x 80 picture, the size that most expected
            // rectangles are worked out from.
            const QSize size = sizes.value(module, QSize(100, 80));
            QVariantMap content {{"homeButtonBackgroundNormalURL",
                                  m_fx->store.writeImage(module + ".png", size, Qt::blue)}};
            if (highlighted) {
                content.insert("homeButtonBackgroundHighlightedURL",
                               m_fx->store.writeImage(module + "-lit.png", size, Qt::yellow));
            }
            m_fx->store.writeModule(module, content);
        }
        // The modules must be written before load(), and the page is built after it from the
        // loaded model. The pictures are still to come at that point, which layouts() relies on
        // when it checks that nothing is arranged yet.
        QVERIFY(m_fx->load());
        m_page
            = new HomePage(m_fx->store.model(), m_fx->store.controller(), QStringLiteral("home"));
        m_fx->stage.root()->addChild(m_page);
        m_page->setVisible(true);
    }

    static QRectF rect(View *view) { return {view->x(), view->y(), view->width(), view->height()}; }

private Q_SLOTS:

    void init() { m_fx = std::make_unique<PageFixture>(); }
    void cleanup() { m_fx.reset(); }

    void layouts_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QSize>("lastSize"); // the last module's picture; the others are 100 x 80
        QTest::addColumn<Rects>("expected"); // every placed entry, first row first
        // The literal positions below hold for a width of 480: three entries 100 wide leave 180,
        // shared by four gaps of 45, which gives x = 45, 190 and 335. Another page width would
        // need other literals.
        const qreal W = BasePage::currentWidth();
        const qreal H = BasePage::currentHeight();
        const QSize normal(100, 80);

        // The empty first row takes no place, and the only button of the second row sits centred
        // on the bottom edge.
        QTest::addRow("split, one button in the second row")
            << "QXHomeLayoutStyleTopAndBottomSplit" << Rows {Rows {}, Rows {"QXTwitter"}} << normal
            << Rects {{(W - 100) / 2, H - 80, 100, 80}};
        QTest::addRow("top, a spacer in a row of three")
            << "QXHomeLayoutStyleTop" << Rows {Rows {"QXMusic", QVariant(), "QXShows"}} << normal
            << Rects {{45, 0, 100, 80}, {190, 0, 100, 80}, {335, 0, 100, 80}};
        // With no button in the row to take a size from, blanks are 106 x 90. Two of them leave W
        // - 212 for three gaps.
        const qreal blankGap = (W - 2 * 106) / 3;
        QTest::addRow("blanks without a button keep the default size")
            << "QXHomeLayoutStyleTop" << Rows {Rows {QVariant(), ""}} << normal
            << Rects {{blankGap, 0, 106, 90}, {2 * blankGap + 106, 0, 106, 90}};
        // QXNews has no module, so three entries remain and the positions equal those of the
        // spacer row above. The empty string still counts as an entry.
        QTest::addRow("an unknown module drops out, a blank keeps its place")
            << "QXHomeLayoutStyleTop" << Rows {Rows {"QXMusic", "QXNews", "", "QXShows"}} << normal
            << Rects {{45, 0, 100, 80}, {190, 0, 100, 80}, {335, 0, 100, 80}};
        // The widths 100 + 100 + 150 + 150 = 500 exceed 480 by 20, and 20 spread over five gaps,
        // both edges included, makes each -4. The second entry is then at -4 + 100 - 4 = 92.
        QTest::addRow("bottom, negative gaps overlap")
            << "QXHomeLayoutStyleBottom"
            << Rows {Rows {"QXMusic", "QXShows", "QXTwitter", "QXPhotos"}, Rows {"QXMusic"}}
            << QSize(150, 80)
            // Four gaps of -4; the rows' tops come from the last button, 80 high.
            << Rects {{-4, H - 160, 100, 80},
                      {92, H - 160, 100, 80},
                      {188, H - 160, 150, 80},
                      {334, H - 160, 150, 80},
                      {190, H - 80, 100, 80}};
        // Columns flatten the rows into one list, so three buttons 80 high leave H - 240 for four
        // gaps. Each top lies one gap and one height below the one before.
        const qreal gap = (H - 3 * 80) / 4;
        const Rows column {Rows {"QXMusic"}, Rows {"QXShows", "QXTwitter"}};
        QTest::addRow("left column, first row first")
            << "QXHomeLayoutStyleLeft" << column << normal
            << Rects {{0, gap, 100, 80}, {0, 2 * gap + 80, 100, 80}, {0, 3 * gap + 160, 100, 80}};
        QTest::addRow("right column") << "QXHomeLayoutStyleRight" << column << normal
                                      << Rects {{W - 100, gap, 100, 80},
                                                {W - 100, 2 * gap + 80, 100, 80},
                                                {W - 100, 3 * gap + 160, 100, 80}};
        QTest::addRow("centred column") << "QXHomeLayoutStyleCenterVertical" << column << normal
                                        << Rects {{W / 2 - 50, gap, 100, 80},
                                                  {W / 2 - 50, 2 * gap + 80, 100, 80},
                                                  {W / 2 - 50, 3 * gap + 160, 100, 80}};
        // The spacer before the first button takes the last button's size (120 x 90).
        const Rows centred {Rows {QVariant(), "QXMusic"}, Rows {"QXPhotos"}};
        // The spacer counts as 120 wide, so the first row uses 120 + 100 = 220. Its top is H / 2 -
        // 88 and the next is H / 2 - 2: a step of 86, which is the last button's height of 90 less
        // the overlap of 4.
        const qreal g = (W - 220) / 3;
        const Rects centredRects {{g, H / 2 - 88, 120, 90},
                                  {2 * g + 120, H / 2 - 88, 100, 80},
                                  {(W - 120) / 2, H / 2 - 2, 120, 90}};
        QTest::addRow("centred rows overlap by 4, sizes from the last button")
            << "QXHomeLayoutStyleCenterHorizontal" << centred << QSize(120, 90) << centredRects;
        QTest::addRow("unknown style sits where the centred rows do")
            << "QXHomeLayoutStyleDiagonal" << centred << QSize(120, 90) << centredRects;
    }
    void layouts()
    {
        QFETCH(QString, style);
        QFETCH(Rows, rows);
        QFETCH(QSize, lastSize);
        QFETCH(Rects, expected);
        // Both modules get the size because rows end with either of them; a row that uses neither
        // last keeps normal, which equals the default.
        build(style, rows, {{"QXPhotos", lastSize}, {"QXTwitter", lastSize}});
        // Checked on both sides of loadContent() to show that arranging waits for the pictures.
        QVERIFY(!m_page->isArranged());
        QVERIFY(m_fx->store.loadContent());
        QVERIFY(m_page->isArranged());
        Rects placed;
        for (View *entry : m_page->buttons())
            placed << rect(entry);
        QCOMPARE(placed, expected);
    }

    void thirdRowStaysAtTheOrigin()
    {
        build("QXHomeLayoutStyleTop", Rows {Rows {"QXMusic"}, Rows {"QXShows"}, Rows {"QXTwitter"}},
              {});
        QVERIFY(m_fx->store.loadContent());
        QCOMPARE(m_page->buttons().size(), 2);
        // The third button is missing from buttons(), so it has to be looked up among the page's
        // children by its section. It has its picture's width, which shows that it was loaded and
        // merely not placed.
        const HomeButton *third = nullptr;
        for (View *child : m_page->children()) {
            auto *button = qobject_cast<HomeButton *>(child);
            if (button && button->section == QLatin1String("twitter"))
                third = button;
        }
        QVERIFY(third);
        QVERIFY(!m_page->buttons().contains(third));
        QCOMPARE(QPointF(third->pos()), QPointF(0, 0));
        QCOMPARE(third->width(), 100.0);
    }

    void noButtonsPlacesNothing()
    {
        // An empty layout must still load to its end and leave the list empty.
        build("QXHomeLayoutStyleTop", Rows {}, {});
        QVERIFY(m_fx->store.loadContent());
        QVERIFY(m_page->buttons().isEmpty());
    }

    void buttonHighlightsAndNavigates()
    {
        build("QXHomeLayoutStyleTop", Rows {Rows {"QXMusic"}}, {}, true);
        QVERIFY(m_fx->store.loadContent());
        auto *button = qobject_cast<HomeButton *>(m_page->buttons().value(0));
        QVERIFY(button);
        // The middle of the 100 x 80 button. Moving 200 down from there ends well below its lower
        // edge.
        const QPointF on(button->x() + 50, button->y() + 40);
        m_fx->touch.press(on);
        QVERIFY(button->highlightedImage()->visible());
        QVERIFY(!button->normalImage()->visible());
        m_fx->touch.move(on + QPointF(0, 200));
        QVERIFY(!button->highlightedImage()->visible());
        QVERIFY(button->normalImage()->visible());
        m_fx->touch.release(on + QPointF(0, 200));
        // Letting go outside the button cancels the press, so nothing is visited. The second press
        // and release stay on it and lead to exactly one visit, to the music section.
        QVERIFY(m_fx->gotos.isEmpty());
        m_fx->touch.press(on);
        m_fx->touch.release(on);
        QCOMPARE(m_fx->gotos, QStringList {"music"});
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
