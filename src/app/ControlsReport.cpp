/*
 * Walks the view tree of a stage from its root, gathers the touch targets that show on the screen,
 * and then tests them one by one and in pairs. collect() narrows the visible area on its way down,
 * so each control carries both its full drawing box and the part left after clipping. faults()
 * needs both: the full box shows what runs off the screen, the clipped one what meets a neighbour.
 * It also relies on the order of the list, which is the order of the walk. describe() runs both
 * stages and turns the result into JSON.
 */
#include "app/ControlsReport.h"

#include "pages/abstract/ScrollablePage.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QJsonArray>

namespace {

// A sliver this thin is where two neighbours' edges meet, not an overlap.
constexpr qreal EDGE = 0.5;

// Both directions must exceed EDGE. Boxes spanning 0 to 50 and 49.7 to 100 share only 0.3 and do
// not overlap; from 49 on they share 1 and do, given enough common height.
bool overlaps(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    return common.width() > EDGE && common.height() > EDGE;
}

// Drawn across each other; a control standing wholly on a larger one (a photo's arrows on the
// photo) is layered, not in its way.
bool inTheWay(const QRectF &a, const QRectF &b)
{
    // Equal boxes contain each other, so they count as layered too.
    return overlaps(a, b) && !a.contains(b) && !b.contains(a);
}

// visible: the part of the screen the view may show in, in stage coordinates.
void collect(View *view, QRectF visible, bool scrolls, QList<ControlsReport::Control> *into)
{
    // Returning here leaves out the whole subtree, not just this view.
    if (!view->isVisible() || qFuzzyIsNull(view->effectiveOpacity()))
        return;
    // A null clip area means no clipping. visible and scrolls are passed by value, so narrowing
    // them affects this view and its descendants but not its siblings.
    if (!view->clipArea().isNull())
        visible &= view->mapRectToScene(view->clipArea());
    // A list scrolls within its page, between the bars.
    if (const auto *page = qobject_cast<const ScrollablePage *>(view->parentView());
        page && page->scrollArea() == view) {
        scrolls = true;
        visible &= page->mapRectToScene(
            QRectF(0, 0, BasePage::currentWidth(), BasePage::currentHeight()));
    }
    // A target with no drawing, or with only a sliver inside the visible area, is not listed, but
    // its children are still searched while mouseChildren() holds.
    if (view->isTouchTarget()) {
        const QRectF drawn = view->mapRectToScene(view->bounds());
        if (!drawn.isNull() && overlaps(drawn, visible))
            into->append({view, QString::fromLatin1(view->metaObject()->className()), drawn,
                          drawn & visible, view->touchArea(), scrolls});
        // Its parts take no touches of their own.
        if (!view->mouseChildren())
            return;
    }
    // A parent enters the list before its children, and siblings follow in the order of
    // children(). faults() reads a later index as stacked above.
    for (View *child : view->children())
        collect(child, visible, scrolls, into);
}

QString named(const ControlsReport::Control &c)
{
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(c.kind)
        .arg(c.drawn.x(), 0, 'f', 1)
        .arg(c.drawn.y(), 0, 'f', 1)
        .arg(c.drawn.width(), 0, 'f', 1)
        .arg(c.drawn.height(), 0, 'f', 1);
}

QJsonArray box(const QRectF &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

QList<ControlsReport::Control> ControlsReport::controls(Stage *stage)
{
    QList<Control> found;
    collect(stage->root(), QRectF(QPointF(0, 0), QSizeF(stage->screenSize())), false, &found);
    return found;
}

ControlsReport::Faults ControlsReport::faults(const QList<Control> &controls, const QSizeF &screen)
{
    Faults f;
    const QRectF whole(QPointF(0, 0), screen);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const Control &c = controls.at(i);
        // Tested on the full drawing, because the clipped box could not reach past the screen. On
        // a screen 320 wide a right edge at 320.4 passes and one at 321 is cut off. Scrolling
        // excuses only the top and bottom, so a list row too wide for the screen is still
        // reported.
        const bool acrossSides = c.drawn.left() < -EDGE || c.drawn.right() > whole.right() + EDGE;
        const bool acrossEnds = c.drawn.top() < -EDGE || c.drawn.bottom() > whole.bottom() + EDGE;
        if (acrossSides || (acrossEnds && !c.scrolls)) {
            ++f.cutOff;
            f.details.append(QStringLiteral("cut off: ") + named(c));
        }
        bool cutShort = c.touch.width() < View::MIN_TOUCH_SIDE - EDGE
            || c.touch.height() < View::MIN_TOUCH_SIDE - EDGE;
        // Runs over the whole list, not just the later controls, because a neighbour on either
        // side can shorten this touch area. Overlaps work both ways and are counted only for j >
        // i, so each pair counts once.
        for (qsizetype j = 0; j < controls.size(); ++j) {
            const Control &o = controls.at(j);
            if (i == j || c.view->contains(o.view) || o.view->contains(c.view))
                continue;
            // A neighbour in its row or list keeps its own drawing's touches, and so does a
            // control stacked above it.
            const bool keepsItsOwn = o.view->parentView() == c.view->parentView() || j > i;
            // Applies only where the touch area reaches beyond its own drawing. If a drawing ends
            // at 30, its touch area at 44 and a neighbour's drawing starts at 36, the two share 8
            // units and the area is cut short. Drawings that already overlap are left to the test
            // below.
            if (!cutShort && keepsItsOwn && !c.drawn.contains(c.touch) && overlaps(c.touch, o.shown)
                && !overlaps(c.shown, o.shown))
                cutShort = true;
            if (j > i && inTheWay(c.shown, o.shown)) {
                ++f.overlapping;
                f.details.append(QStringLiteral("overlapping: ") + named(c)
                                 + QStringLiteral(" and ") + named(o));
            }
        }
        // Counted once per control, however many neighbours shorten it.
        if (cutShort) {
            ++f.small;
            f.details.append(QStringLiteral("touch area under %1 x %1: ").arg(View::MIN_TOUCH_SIDE)
                             + named(c));
        }
    }
    return f;
}

QJsonObject ControlsReport::describe(Stage *stage)
{
    const QList<Control> found = controls(stage);
    const Faults f = faults(found, QSizeF(stage->screenSize()));
    QJsonArray list;
    for (const Control &c : found)
        list.append(QJsonObject {{QStringLiteral("kind"), c.kind},
                                 {QStringLiteral("drawn"), box(c.drawn)},
                                 {QStringLiteral("touch"), box(c.touch)},
                                 {QStringLiteral("scrolls"), c.scrolls}});
    return {{QStringLiteral("controls"), list},
            {QStringLiteral("cutOff"), f.cutOff},
            {QStringLiteral("overlapping"), f.overlapping},
            {QStringLiteral("small"), f.small},
            {QStringLiteral("faults"), QJsonArray::fromStringList(f.details)}};
}
