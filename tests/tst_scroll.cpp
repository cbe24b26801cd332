/*
 * Drives a ScrollablePage on a stage with scripted touches and an animation clock stepped by hand,
 * then reads where the list went and which rows are painted. init makes a new fixture and page for
 * each test row, fill() or the test itself adds rows, and offset() gives the scroll area's y. That
 * offset is 0 at the top of the list and falls below 0 as the list moves up. Animations move on
 * when a test steps them, so expected positions can be exact numbers.
 */
#include "ListRows.h"
#include "PageFixture.h"
#include "TestSupport.h"

#include "display/EmptyPagePlaceholder.h"
#include "events/GotoEvent.h"
#include "pages/abstract/ScrollablePage.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "ui/list/TextItem.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

namespace {
// Three rows make a list of 150 px, 40 rows one of 2000 and 100 rows one of 5000.
constexpr qreal ROW = 50;

View *row(qreal height = ROW)
{
    auto *shape = new Shape;
    shape->drawRect(QRectF(0, 0, 300, height), Shape::color(0x336699));
    return shape;
}
} // namespace

class TestScroll : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it makes the application object, early enough for settings the
    // platform reads at start.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;
    ScrollablePage *m_page = nullptr;

    [[nodiscard]] qreal offset() const { return m_page->scrollArea()->y(); }
    void fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            m_page->addToList(row());
    }
    // Runs animation time in frames; returns the offset furthest from where the list started.
    qreal runAndTrackExtreme(int ms)
    {
        // The start is read when the call is made, after the touch that set the list moving. 1500
        // ms takes 94 steps of 16, so 1504 ms go by, and an extreme counts if the list stands
        // there at the end of a frame.
        const qreal start = offset();
        qreal extreme = start;
        for (int done = 0; done < ms; done += 16) {
            m_fx->animation.step(16);
            if (qAbs(offset() - start) > qAbs(extreme - start))
                extreme = offset();
        }
        return extreme;
    }
    [[nodiscard]] QPointF onList() const { return {200, 300}; }
    // Rows on the screen are painted; rows well away from it are not.
    void verifyCulling() const
    {
        // A failed check returns from this helper, not from the test that called it. The failure
        // is still recorded and the test goes on.
        const qreal screen = ResizeUtil::getScreenHeight();
        const QList<View *> &rows = m_page->scrollArea()->children();
        for (View *row : rows) {
            // The background is a child of the area too, but it spans the list and is no row.
            if (row == m_page->listBackground())
                continue;
            const QRectF place = row->mapRectToScene(row->bounds());
            const int index = int(rows.indexOf(row));
            // A row less than 100 px beyond an edge may be painted or not: one whose bottom is at
            // -40 meets neither condition.
            if (place.bottom() >= 0 && place.top() <= screen)
                QVERIFY2(!row->isCulled() && row->isVisible(), qPrintable(QString::number(index)));
            else if (place.bottom() < -100 || place.top() > screen + 100)
                QVERIFY2(row->isCulled(), qPrintable(QString::number(index)));
        }
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<PageFixture>();
        // Written before load(), and the page is made after it, so that the list's look is in
        // place by then.
        m_fx->store.writeModule(QStringLiteral("QXApp"),
                                PageFixture::listLook(ListRows::lineLook()));
        QVERIFY(m_fx->load());
        m_page = new ScrollablePage(m_fx->store.model(), m_fx->store.controller(),
                                    QStringLiteral("music"));
        m_fx->stage.root()->addChild(m_page);
        m_page->setVisible(true);
    }
    void cleanup() { m_fx.reset(); }

    void stacking()
    {
        fill(3);
        // The background is child 0, so the rows count from 1: the third is child 3, at 2 x 50 =
        // 100.
        QCOMPARE(m_page->contentHeight(), 3 * ROW);
        QCOMPARE(m_page->scrollArea()->childAt(3)->y(), 2 * ROW);
        QCOMPARE(m_page->scrollArea()->childAt(0), m_page->listBackground());
        QCOMPARE(m_page->listBackground()->height(), ScrollablePage::currentHeight());

        // A placed item extends the list to its bottom; the background grows with the list.
        View *tile = row(80);
        // Its bottom, 1000 + 80 = 1080, becomes the content height, though the rows above end at
        // 150.
        tile->setY(1000);
        m_page->addChildWithScroll(tile);
        QCOMPARE(m_page->contentHeight(), 1080.0);
        QCOMPARE(m_page->listBackground()->height(), 1080.0);
        QCOMPARE(m_page->scrollArea()->childAt(0), m_page->listBackground());
        // The next row goes under the lowest item, whatever the content height says.
        m_page->addToList(row());
        // After the background, three rows and the tile, the new row is child 5. It ends at 1130,
        // which matters further down.
        QCOMPARE(m_page->scrollArea()->childAt(5)->y(), 1080.0);

        // Items put straight into the area, or taken out of it, count for the next row too.
        View *header = row(40);
        // The header goes past the page straight to the area as child 6, and its bottom at 1240 is
        // where the next row, child 7, has to start.
        header->setY(1200);
        m_page->scrollArea()->addChild(header);
        m_page->addToList(row());
        QCOMPARE(m_page->scrollArea()->childAt(7)->y(), 1240.0);
        m_page->scrollArea()->removeChild(header);
        delete header;
        // With the header gone, the row at 1240 has moved from place 7 to 6. Once it is removed as
        // well, the lowest bottom is 1130 again, so the next row must not go to a remembered
        // position.
        View *last = m_page->scrollArea()->childAt(6);
        m_page->scrollArea()->removeChild(last);
        delete last;
        m_page->addToList(row());
        QCOMPARE(m_page->scrollArea()->childAt(6)->y(), 1130.0);

        // Clearing takes the rows but keeps the background, which shrinks back to the height of
        // the page.
        m_page->clearList();
        QCOMPARE(m_page->scrollArea()->numChildren(), 1);
        QCOMPARE(m_page->scrollArea()->childAt(0), m_page->listBackground());
        QCOMPARE(m_page->listBackground()->height(), ScrollablePage::currentHeight());
        QCOMPARE(m_page->contentHeight(), 0.0);
    }

    void shortListDraggedReturnsToTop()
    {
        fill(3);
        // Five moves of 10 are each small enough to be followed, so the list stands at -50 when
        // the finger lifts.
        m_fx->touch.drag(onList(), {-10, -10, -10, -10, -10});
        QCOMPARE(offset(), -50.0);
        m_fx->animation.run(500);
        // The way back is an animation, not a jump: still going after 500 ms, and over by 1020.
        QVERIFY(offset() > -50 && offset() < 0);
        m_fx->animation.run(520);
        QCOMPARE(offset(), 0.0);
    }

    void followOrFlick_data()
    {
        QTest::addColumn<qreal>("move");
        QTest::addColumn<bool>("followed");
        // The limit is 20 px in a single move, and 20 itself still follows.
        QTest::addRow("20 follows") << 20.0 << true;
        QTest::addRow("-20 follows") << -20.0 << true;
        QTest::addRow("21 flicks") << 21.0 << false;
        QTest::addRow("-21 flicks") << -21.0 << false;
    }
    void followOrFlick()
    {
        QFETCH(qreal, move);
        QFETCH(bool, followed);
        fill(40);
        // Well inside a list of 2000 px, so that neither end affects the result.
        m_page->scrollArea()->setY(-500);
        // The finger stays down until the release at the end, so the list is examined in the
        // middle of the touch.
        m_fx->touch.drag(onList(), {move}, false);
        QCOMPARE(Tween::isTweening(m_page->scrollArea()), !followed);
        // A followed move shifts the list at once. A flick has only started its animation, and as
        // no time has been stepped the list is still at -500.
        if (followed)
            QCOMPARE(offset(), -500 + move);
        else
            QCOMPARE(offset(), -500.0);
        m_fx->touch.release(onList() + QPointF(0, move));
    }

    void flickOvershootsAndSettles_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<qreal>("start");
        QTest::addColumn<qreal>("flick");
        QTest::addColumn<QString>("overshoot"); // "top", "short", "bottom" or a number
        QTest::addColumn<QString>("rest"); // "top" or "bottom"
        QTest::addRow("short list flicked up") << 3 << 0.0 << -30.0 << "short"
                                               << "top";
        QTest::addRow("down at the top") << 3 << 0.0 << 30.0 << "top"
                                         << "top";
        // Unbounded, this flick would end at 0 + 60 + 5 x 60 = 360, so the overshoot limit is what
        // stops it.
        QTest::addRow("long list down at the top") << 40 << 0.0 << 60.0 << "top"
                                                   << "top";
        // Unbounded it would end at -1300 - 50 - 250 = -1600, beyond the resting place of the
        // list's bottom.
        QTest::addRow("long list past its end") << 40 << -1300.0 << -50.0 << "bottom"
                                                << "bottom";
        // 3 x 800 / 480 is 5, so the flick ends at -200 - 30 - 150 = -380. "stays" matches neither
        // named rest below, so the list is expected to remain there.
        QTest::addRow("long list inside its bounds") << 40 << -200.0 << -30.0 << "-380"
                                                     << "stays";
    }
    void flickOvershootsAndSettles()
    {
        QFETCH(int, rows);
        QFETCH(qreal, start);
        QFETCH(qreal, flick);
        QFETCH(QString, overshoot);
        QFETCH(QString, rest);
        fill(rows);
        m_page->scrollArea()->setY(start);
        const qreal bottom = m_page->bottomLimit();
        // The list rests with its bottom 49 px below the tab bar's top edge.
        QCOMPARE(bottom + m_page->contentHeight(),
                 ScrollablePage::currentHeight() - ResizeUtil::getResizedHeightDimension(52) + 49);

        // A short list flicked up has an overshoot of its own, measured from the top, since the
        // top is where it comes to rest. A long one is measured from its bottom limit.
        const qreal expectedOvershoot = overshoot == "top" ? ScrollablePage::OVERSHOOT
            : overshoot == "short"                         ? -ScrollablePage::SHORT_LIST_OVERSHOOT
            : overshoot == "bottom"                        ? bottom - ScrollablePage::OVERSHOOT
                                                           : overshoot.toDouble();
        m_fx->touch.drag(onList(), {flick});
        // start + flick + 3 x 800 / 480 x flick for a flick that stays inside the bounds.
        QCOMPARE(runAndTrackExtreme(1500), expectedOvershoot);
        // Time for the way back from the overshoot, a second animation after the flick. Where
        // there was no overshoot, nothing may move in it.
        m_fx->animation.run(1100);
        const qreal expectedRest = rest == "top" ? 0.0
            : rest == "bottom"                   ? bottom
                                                 : expectedOvershoot;
        QCOMPARE(offset(), expectedRest);
        QVERIFY(!Tween::isTweening(m_page->scrollArea()));
    }

    // Rows off the screen are left out of painting, but still measure and read as shown; the
    // screen's rows are painted wherever the list has been scrolled to.
    void rowsOffScreenAreCulled()
    {
        fill(100);
        View *area = m_page->scrollArea();
        View *first = area->childAt(1);
        View *last = area->childAt(100);
        const qreal measured = area->height();
        QVERIFY(!first->isCulled());
        QVERIFY(last->isCulled());
        // visible() tells what the owner of the row asked for, so it stays true for a culled row.
        // The end of this test has the opposite case, a row its owner has hidden.
        QVERIFY(last->visible());
        QCOMPARE(area->height(), measured);

        // Brings the top of the last row to 200 px below the origin of the area's parent.
        area->setY(-(last->y() - 200));
        QVERIFY(first->isCulled());
        QVERIFY(!last->isCulled());
        QVERIFY(last->isVisible());
        QCOMPARE(area->height(), measured);

        // A row hidden by its owner stays hidden when it comes back on screen.
        first->setVisible(false);
        // Coming back on screen lifts the culling, which must not be taken for a wish to show the
        // row.
        area->setY(0);
        QVERIFY(!first->isVisible());
        QVERIFY(!first->visible());
    }

    void rowsAcrossAnEdgeArePainted_data()
    {
        QTest::addColumn<bool>("fromBottom"); // top measured from the screen's bottom edge
        QTest::addColumn<qreal>("top"); // where the 300-high row's top lands
        QTest::addColumn<bool>("culled");
        // The row's top is 10 px above the edge, so a strip of 10 px is still to be painted.
        QTest::addRow("across the bottom edge") << true << -10.0 << false;
        QTest::addRow("below the bottom edge") << true << 60.0 << true;
        // -290 + 300 leaves the lowest 10 px on the screen. In the next case -360 + 300 puts the
        // bottom 60 px above it.
        QTest::addRow("across the top edge") << false << -290.0 << false;
        QTest::addRow("above the top edge") << false << -360.0 << true;
    }
    void rowsAcrossAnEdgeArePainted()
    {
        QFETCH(bool, fromBottom);
        QFETCH(qreal, top);
        QFETCH(bool, culled);
        View *tall = nullptr;
        for (int i = 0; i < 6; ++i) {
            View *added = row(300);
            m_page->addToList(added);
            if (i == 3)
                tall = added;
        }
        View *area = m_page->scrollArea();
        const qreal wanted = fromBottom ? ResizeUtil::getScreenHeight() + top : top;
        // Moves the area by the distance between where the row is and where it should be, so the
        // test need not know how far down the screen the list begins.
        area->setY(area->y() + wanted - tall->mapToScene(QPointF()).y());
        QCOMPARE(tall->mapToScene(QPointF()).y(), wanted);
        QCOMPARE(tall->isCulled(), culled);
    }

    // Rows placed, resized or replaced after the list was last scrolled are culled where they
    // are now, and a jump leaves nothing painted behind it.
    void culledAnewAfterChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addRow("row moved onto the screen") << "move in";
        QTest::addRow("row moved off the screen") << "move out";
        QTest::addRow("row grown up onto the screen") << "grow";
        QTest::addRow("jump to the end and back to the middle") << "jump";
        QTest::addRow("list cleared and filled again") << "refill";
        QTest::addRow("rows added while the page was hidden") << "hidden";
    }
    void culledAnewAfterChanges()
    {
        QFETCH(QString, change);
        fill(100);
        View *area = m_page->scrollArea();
        // From here the list's position 500 is at the top of the area, which the numbers of the
        // changes below rely on.
        area->setY(-ROW * 10);
        verifyCulling();
        const qreal screen = ResizeUtil::getScreenHeight();
        if (change == "move in") {
            // From 4450 to 600 in the list, which is 100 px below the top of the area at this
            // offset.
            area->childAt(90)->setY(ROW * 12);
        } else if (change == "move out") {
            // From 650, in view, to 4750, far below the screen.
            area->childAt(14)->setY(ROW * 95);
        } else if (change == "grow") {
            auto *below = static_cast<Shape *>(area->childAt(40));
            // The row keeps its y of 1950 and only its drawing reaches up. On a screen 800 high
            // the new box starts at 1950 - 2000 + 500 + 400 = 850 in the list, 350 below the top
            // of the area.
            below->drawRect(QRectF(0, -ROW * 40 + ROW * 10 + screen / 2, 300, ROW),
                            Shape::color(0x336699));
        } else if (change == "jump") {
            area->setY(-area->childAt(100)->y());
            // Checked at the end as well, so that rows painted there and left behind by the jump
            // back would show up in the next check.
            verifyCulling();
            area->setY(-area->childAt(50)->y());
        } else if (change == "hidden") {
            m_page->clearList();
            m_page->setVisible(false);
            // These rows join while nothing of the page is shown, so their culling has to be right
            // once it is shown and scrolled.
            fill(30);
            m_page->setVisible(true);
            area->setY(-ROW * 20);
        } else {
            m_page->clearList();
            fill(30);
            verifyCulling();
            area->setY(-ROW * 20);
        }
        // Culling is asked to be right at the next scroll, not at the moment of the change, and
        // one pixel is scroll enough.
        area->setY(area->y() - 1);
        verifyCulling();
    }

    void handOverTheList()
    {
        fill(3);
        QWidget *viewport = m_fx->stage.viewport();
        QTest::mouseMove(viewport, QPoint(200, 60));
        // The cursor changes as events are handled, so it is polled for rather than read once.
        QTRY_COMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        // Below the page the pointer is the normal one again.
        QTest::mouseMove(viewport, QPoint(200, 780));
        QTRY_COMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
    }

    void touchEndAnywhereChecksBounds()
    {
        fill(3);
        // Set directly, with no touch or animation that would bring the list back. The press and
        // release alone must do it.
        m_page->scrollArea()->setY(-120);
        // Below the page, on nothing at all.
        const QPointF elsewhere(200, 780);
        m_fx->touch.press(elsewhere);
        m_fx->touch.release(elsewhere);
        m_fx->animation.run(1100);
        QCOMPARE(offset(), 0.0);
    }

    void rowsMoveWithTheFingerAndDoNotOpen()
    {
        for (int i = 0; i < 20; ++i)
            m_page->addToList(new TextItem(m_fx->store.model(), m_fx->store.controller(),
                                           QStringLiteral("Row %1").arg(i), "songDetails"));
        m_page->scrollArea()->setY(-100);
        const QPointF on(200, 200);
        // Two moves of 6 px shift the list by 12 and make the touch a scroll, so lifting the
        // finger opens nothing.
        m_fx->touch.drag(on, {-6, -6});
        QCOMPARE(offset(), -112.0);
        QVERIFY(m_fx->gotos.isEmpty());
        // The same point with no move between press and release is a tap, and opens the row.
        m_fx->touch.press(on);
        m_fx->touch.release(on);
        QCOMPARE(m_fx->gotos, QStringList {"songDetails"});
    }

    // The rows of a long list draw as the list brings them near the screen, measure drawn what
    // they measured waiting, and open what they stand for once scrolled into view.
    void deferredRowsDrawAsTheyComeIntoView_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("together"); // added in one call rather than one by one
        QTest::addRow("music") << QStringLiteral("music") << QStringLiteral("songDetails") << true;
        QTest::addRow("shows") << QStringLiteral("shows") << QStringLiteral("showDetails") << true;
        QTest::addRow("music, one by one")
            << QStringLiteral("music") << QStringLiteral("songDetails") << false;
    }
    void deferredRowsDrawAsTheyComeIntoView()
    {
        QFETCH(QString, kind);
        QFETCH(QString, opens);
        QFETCH(bool, together);
        ListRows rows(m_fx->store.model(), m_fx->store.controller());
        QList<BaseListItem *> items;
        QList<View *> views;
        qreal heights = 0;
        for (int i = 0; i < 80; ++i) {
            // Every fifth name wraps, so that the rows differ in height.
            const QString name = i % 5 ? QStringLiteral("Row %1").arg(i)
                                       : QStringLiteral("Row %1, a name long enough to wrap "
                                                        "onto more than one line")
                                             .arg(i);
            items << rows.row(kind, name, i + 1);
            // The height is taken before the row joins the list, and is compared at the end with
            // what the drawn rows add up to.
            heights += items.last()->height();
            if (together)
                views << items.last();
            else
                m_page->addToList(items.last());
        }
        if (together)
            m_page->addToList(views);
        QCOMPARE(m_page->contentHeight(), heights);
        // Rows near the screen are drawn on being added, while the last of 80 still waits.
        QVERIFY(items.first()->isDrawn());
        QVERIFY(!items.last()->isDrawn());

        const qreal screen = ResizeUtil::getScreenHeight();
        // Each stop is a third of a screen on, so neighbouring stops overlap. The last one lies at
        // or below the bottom limit, so the final rows come into view too.
        for (qreal y = 0; y > m_page->bottomLimit() - screen / 3; y -= screen / 3) {
            m_page->scrollArea()->setY(y);
            for (qsizetype i = 0; i < items.size(); ++i) {
                BaseListItem *item = items.at(i);
                const QRectF place = item->mapRectToScene(item->bounds());
                if (place.bottom() >= 0 && place.top() <= screen)
                    QVERIFY2(item->isDrawn() && !item->isCulled() && item->isVisible(),
                             qPrintable(QStringLiteral("row %1 at %2").arg(i).arg(y)));
            }
        }
        qreal bottom = 0;
        for (const BaseListItem *item : items) {
            // Had a row changed its height on being drawn, the rows after it would now overlap or
            // leave a gap.
            QCOMPARE(item->y(), bottom);
            bottom += item->height();
        }
        QCOMPARE(bottom, heights);

        // Far enough down to have been waiting at first. Its name is a short one, as 63 is no
        // multiple of 5.
        const int target = 63;
        BaseListItem *far = items.at(target);
        m_page->scrollArea()->setY(200 - far->y());
        QObject listening;
        QVariant params;
        m_fx->store.controller()->listen<GotoEvent>(GotoEvent::GOTO, &listening,
                                                    [&](GotoEvent &e) { params = e.params; });
        // Mapped after the scroll, since the touch needs the place the row has on the stage now.
        const QPointF at = far->mapToScene(QPointF(150, far->height() / 2));
        m_fx->touch.press(at);
        m_fx->touch.release(at);
        QCOMPARE(m_fx->gotos, QStringList {opens});
        // A track is passed on as a map with its id, a show as a whole Show value.
        const int id = kind == "music" ? params.toMap().value("trackID").toInt()
                                       : params.value<Show>().showID().toInt();
        // Ids were given as i + 1, so row 63 must open id 64, not that of a neighbour.
        QCOMPARE(id, target + 1);
    }

    void placeholderShowsBothLines()
    {
        auto *picture = new Shape;
        picture->drawRect(QRectF(0, 0, 100, 80), Shape::color(0xFFFFFF));
        EmptyPagePlaceholder placeholder(m_fx->store.model(), picture, QStringLiteral("No Shows"),
                                         QStringLiteral("No new shows have been posted."));
        const qreal w = ScrollablePage::currentWidth();
        const qreal h = ScrollablePage::currentHeight();
        QCOMPARE(placeholder.width(), w);
        QCOMPARE(placeholder.height(), h);
        // Half of the picture's 100 x 80 is taken off to centre it, and its middle is 50 px above
        // that of the page. The first line is centred as far below, so their middles are 100 px
        // apart.
        QCOMPARE(picture->x(), w / 2 - 50);
        QCOMPARE(picture->y(), h / 2 - 40 - 50);
        QCOMPARE(picture->alpha(), 0.8);
        TextField *first = placeholder.firstLine();
        QCOMPARE(first->x() + first->width() / 2, w / 2);
        QCOMPARE(first->y() + first->height() / 2, h / 2 + 50);
        QCOMPARE(first->font().pixelSize(), 16);
        QCOMPARE(first->color(), 0xFFFFFFu);
        TextField *second = placeholder.secondLine();
        QVERIFY(second->visible());
        QVERIFY(second->y() >= first->y() + first->height());
        QCOMPARE(second->color(), 0x808080u);
        QCOMPARE(second->text(), QStringLiteral("No new shows have been posted."));

        // Neither a picture nor a second text is required. The second line exists even so, but is
        // hidden.
        EmptyPagePlaceholder oneLine(m_fx->store.model(), nullptr, QStringLiteral("No Videos"));
        QVERIFY(!oneLine.secondLine()->visible());
    }
};

QTEST_MAIN(TestScroll)
#include "tst_scroll.moc"
