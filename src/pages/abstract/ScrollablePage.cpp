/*
 * Stacks items in one scroll area and moves that area's y by touch: small moves set it directly,
 * larger ones start a tween, and a list left outside its bounds is tweened back. A touch that
 * begins on the area connects the stage's moves; the touch end disconnects them and checks the
 * bounds, unless a flick is still running, whose own end does it. Changes of y cull the rows
 * again. Two heights are kept: m_contentHeight sets the scroll bounds, while the measured list
 * bottom places new items and sizes the background.
 */
#include "pages/abstract/ScrollablePage.h"

#include "display/EmptyPagePlaceholder.h"
#include "utils/LibBitmap.h"

#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "utils/ResizeUtil.h"

#include <QInputDevice>
#include <QPointingDevice>

namespace {
const QString Y = QStringLiteral("y");

qreal tabBarHeight()
{
    return ResizeUtil::getResizedHeightDimension(52);
}

qreal titleBarHeight()
{
    return ResizeUtil::getResizedHeightDimension(41);
}

// Asked while the page is built, so a mouse plugged in later changes nothing for a page that
// exists.
bool hasPointer()
{
    const auto isPointer = [](const QInputDevice *device) {
        return device->type() == QInputDevice::DeviceType::Mouse
            || device->type() == QInputDevice::DeviceType::TouchPad;
    };
    const QList<const QInputDevice *> devices = QInputDevice::devices();
    if (std::any_of(devices.begin(), devices.end(), isPointer))
        return true;
    const QPointingDevice *primary = QPointingDevice::primaryPointingDevice();
    return primary && isPointer(primary);
}
} // namespace

ScrollablePage::ScrollablePage(Model *model, Controller *controller, const QString &pageName,
                               quint32 index)
    : BasePage(model, controller, pageName, index)
{
    m_listBackground = new Shape;
    sizeListBackground(currentHeight());

    m_scrollArea = new View;
    // Its rows are read in order, those scrolled away too; focusing one scrolls it into view.
    m_scrollArea->setAccessibleRole(QAccessible::List);
    // Made before cullRows is connected below, which uses it without a null check.
    m_culler = std::make_unique<ListCuller>(m_scrollArea);
    m_scrollArea->setTouchTarget(true);
    connect(m_scrollArea, &View::touchBegin, this, &ScrollablePage::onTouchBegin);
    // The scene looks for a cursor among the items under the pointer; the rows have none, so
    // the background under them shows the hand over the whole list.
    if (hasPointer())
        m_listBackground->setHandCursor(true);
    // Directly above the page background, so that children appended to the page later are painted
    // over the list.
    addChildAt(m_scrollArea, childIndex(backgroundLayer()) + 1);

    // The stage may come after the page; every scrolling page hears every touch end.
    listenToStage();
    connect(m_scrollArea, &View::addedToStage, this, &ScrollablePage::listenToStage);
    connect(m_scrollArea, &View::addedToStage, this, &ScrollablePage::cullRows);
    connect(m_scrollArea, &QGraphicsObject::yChanged, this, &ScrollablePage::cullRows);
    refreshScroller();
}

qreal ScrollablePage::visibleTop() const
{
    // The list coordinate at the top edge of the screen: an area at scene y -210 gives 210. This
    // takes in both the page's place and the scroll offset, but no scaling.
    return -m_scrollArea->scenePos().y();
}

void ScrollablePage::cullRow(View *item) const
{
    ListCuller::cull(item, visibleTop(), ResizeUtil::getScreenHeight());
}

void ScrollablePage::show(int dir)
{
    // Rows were culled where the page stood when they were added; it may have been placed since.
    cullRows();
    BasePage::show(dir);
}

void ScrollablePage::cullRows()
{
    m_culler->update(visibleTop(), ResizeUtil::getScreenHeight());
}

void ScrollablePage::listenToStage()
{
    Stage *stage = m_scrollArea->stage();
    // Connecting the same stage twice would run onTouchEnd twice for one touch end.
    if (!stage || stage == m_stage)
        return;
    if (m_stage)
        disconnect(m_stage, &Stage::touchEnd, this, &ScrollablePage::onTouchEnd);
    m_stage = stage;
    connect(stage, &Stage::touchEnd, this, &ScrollablePage::onTouchEnd);
}

qreal ScrollablePage::visibleListHeight()
{
    return currentHeight() - titleBarHeight() - tabBarHeight();
}

qreal ScrollablePage::bottomLimit() const
{
    // With a page height of 367, a tab bar of 52 and 600 of content this is 367 - 52 - 600 + 49 =
    // -236, the offset where a long list ends. Short content makes it positive: 300 gives 64.
    return currentHeight() - tabBarHeight() - m_contentHeight + MARGIN_TOP;
}

qreal ScrollablePage::lowestRestingOffset() const
{
    // A positive limit is cut to 0, so that a list that fits rests at its top rather than further
    // down.
    return qMin(bottomLimit(), 0.0);
}

qreal ScrollablePage::listBottom()
{
    // Measuring every row again on each addition makes building a list quadratic: when the
    // only change since the last measurement is items added at the end, only those are measured.
    const QList<View *> &items = m_scrollArea->children();
    // The count and the last measured item tell whether the items measured before still stand in
    // front. m_lastMeasured is only compared, never dereferenced, since its item may be deleted by
    // now.
    const bool appended = m_measuredCount > 0 && m_measuredCount <= items.size()
        && items.at(m_measuredCount - 1) == m_lastMeasured;
    if (!appended) {
        m_measuredCount = 0;
        m_listBottom = 0;
    }
    for (qsizetype i = m_measuredCount; i < items.size(); ++i) {
        View *item = items.at(i);
        // The background is at least as tall as the page; counting it would put the first item
        // below the page's bottom edge.
        if (item != m_listBackground)
            m_listBottom = qMax(m_listBottom, item->y() + item->height());
    }
    m_measuredCount = items.size();
    m_lastMeasured = items.isEmpty() ? nullptr : items.last();
    return m_listBottom;
}

void ScrollablePage::appendToList(View *item)
{
    item->setY(listBottom() + y() + m_scrollArea->y());
    m_contentHeight += item->height();
    m_scrollArea->addChild(item);
}

void ScrollablePage::addToList(View *item)
{
    appendToList(item);
    refreshScroller();
    // With the list already at its top the refresh does not change y and so culls nothing; the new
    // row has to be culled here.
    cullRow(item);
}

void ScrollablePage::addToList(const QList<View *> &items)
{
    if (items.isEmpty())
        return;
    appendToList(items.first());
    // Where the first addition leaves the list, before the next one is placed.
    stopAnimation();
    m_scrollArea->setY(0);
    for (qsizetype i = 1; i < items.size(); ++i)
        appendToList(items.at(i));
    refreshScroller();
    cullRows();
}

void ScrollablePage::addChildWithScroll(View *item)
{
    // The lowest edge counts, not a sum: an item at 100 with height 50 raises a content height of
    // 120 to 150 and leaves one of 200 alone.
    m_contentHeight = qMax(m_contentHeight, item->y() + item->height());
    m_scrollArea->addChild(item);
    refreshScroller();
    cullRow(item);
}

void ScrollablePage::clearList()
{
    // A copy, since the removal empties the area's own list. The background is taken out as well,
    // and refreshScroller puts it back.
    const QList<View *> items = m_scrollArea->children();
    m_scrollArea->removeAllChildren();
    for (View *item : items) {
        // Later: a row may be clearing the list from its own click.
        if (item != m_listBackground)
            item->deleteLater();
    }
    refreshScroller();
    m_contentHeight = 0;
}

void ScrollablePage::refreshScroller()
{
    stopAnimation();
    m_scrollArea->setY(0);
    // Never less than the page, so that a short or empty list can be dragged from anywhere on it.
    sizeListBackground(qMax(currentHeight(), listBottom()));
    // The background has to stay first, or it would lie over rows and take the touches meant for
    // them.
    if (m_scrollArea->childIndex(m_listBackground) != 0) {
        if (m_scrollArea->contains(m_listBackground))
            m_scrollArea->removeChild(m_listBackground);
        m_scrollArea->addChildAt(m_listBackground, 0);
    }
}

void ScrollablePage::sizeListBackground(qreal height)
{
    // Transparent, so that touches between and below the rows still scroll.
    m_listBackground->clear();
    m_listBackground->drawRect(QRectF(0, 0, currentWidth(), height), Shape::color(0x000000, 0));
}

bool ScrollablePage::showsEmptyPlaceholder() const
{
    return m_emptyPlaceholder && m_emptyPlaceholder->isVisibleTo(this);
}

void ScrollablePage::showEmptyPlaceholder(bool empty, const QString &picture,
                                          const QString &caption)
{
    // Picture and caption count only in the call that makes the placeholder; later calls just show
    // or hide it. It is a child of the page, not of the scroll area, so scrolling does not move it
    // and clearList does not delete it.
    if (empty && !m_emptyPlaceholder) {
        m_emptyPlaceholder = new EmptyPagePlaceholder(model(), new LibBitmap(picture), caption);
        addChild(m_emptyPlaceholder);
    }
    if (m_emptyPlaceholder)
        m_emptyPlaceholder->setVisible(empty);
}

bool ScrollablePage::revealDescendant(View *descendant)
{
    if (descendant == m_scrollArea || !m_scrollArea->contains(descendant))
        return BasePage::revealDescendant(descendant);
    // In page coordinates, the current scroll included. On a page 367 high, a row from 400 to 450
    // moves the list up by min(83, 400) = 83, which brings its bottom to the edge. One from 10 to
    // 500 moves it by min(133, 10) = 10, so that a row too tall for the page shows its top.
    const QRectF area = descendant->mapRectToItem(this, descendant->bounds());
    qreal offset = m_scrollArea->y();
    if (area.top() < 0)
        offset -= area.top();
    else if (area.bottom() > currentHeight())
        offset -= qMin(area.bottom() - currentHeight(), area.top());
    else
        return BasePage::revealDescendant(descendant);
    // Kept to offsets where the list can rest, or the next touch end would pull it back.
    offset = qBound(lowestRestingOffset(), offset, 0.0);
    // The 1 is added because qFuzzyCompare does not work against 0, the offset of a list at its
    // top.
    if (qFuzzyCompare(offset + 1, m_scrollArea->y() + 1))
        return BasePage::revealDescendant(descendant);
    stopAnimation();
    m_scrollArea->setY(offset); // culls the rows again
    return true;
}

void ScrollablePage::onTouchBegin(QPointF stagePos)
{
    m_lastY = stagePos.y();
    stopAnimation();
    m_touching = true;
    // Should a touch begin again without an end in between, the old connection would stay and
    // onTouchMove would run twice for each move.
    QObject::disconnect(m_moveConnection);
    if (Stage *stage = this->stage())
        m_moveConnection = connect(stage, &Stage::touchMove, this, &ScrollablePage::onTouchMove);
}

void ScrollablePage::onTouchMove(QPointF stagePos)
{
    const qreal delta = stagePos.y() - m_lastY;
    m_lastY = stagePos.y();
    qreal target = m_scrollArea->y() + delta;
    if (qAbs(delta) <= FOLLOW_LIMIT) {
        m_scrollArea->setY(target);
        return;
    }
    // A move of -30 from offset 0 on a screen 480 high aims at -30 - 90 = -120 and takes 0.5 + 30
    // / 50 = 1.1 seconds.
    target += ResizeUtil::getScreenHeight() / 480 * 3 * delta;
    double seconds = 0.5 + qAbs(delta) / 50;
    // A flick past either end stops beyond the limit, and checkBounds brings the list back from
    // there. With a bottom limit of -236 the target is -436; content shorter than the visible
    // height goes only to -10.
    if (target > 0) {
        target = OVERSHOOT;
        seconds = OVERSHOOT_SECONDS;
    } else if (target < bottomLimit()) {
        target = m_contentHeight >= visibleListHeight() ? bottomLimit() - OVERSHOOT
                                                        : -SHORT_LIST_OVERSHOOT;
        seconds = OVERSHOOT_SECONDS;
    }
    animateTo(target, seconds, true);
}

void ScrollablePage::onTouchEnd(QPointF)
{
    m_touching = false;
    QObject::disconnect(m_moveConnection);
    // A flick still under way checks when it ends; checking now would cut its overshoot short.
    if (!m_flicking)
        checkBounds();
}

void ScrollablePage::checkBounds()
{
    // A tween that ends while the finger is down leaves the list where it is; the touch end checks
    // again.
    if (m_touching)
        return;
    const qreal offset = m_scrollArea->y();
    const qreal lowest = lowestRestingOffset();
    if (offset > 0 || (m_contentHeight < visibleListHeight() && offset < lowest))
        animateTo(0, SETTLE_SECONDS, false);
    else if (offset < lowest)
        animateTo(lowest, SETTLE_SECONDS, false);
}

void ScrollablePage::stopAnimation()
{
    Tween::killTweensOf(m_scrollArea);
    m_flicking = false;
}

void ScrollablePage::animateTo(qreal offset, double seconds, bool flick)
{
    // Set before the tween starts, so that a touch end during a flick leaves it running. Settling
    // ends in the same callback, but its target lies inside the bounds, so the check starts
    // nothing more.
    m_flicking = flick;
    Tween::to(
        m_scrollArea, seconds, {{Y, offset}}, 0,
        [this] {
            m_flicking = false;
            checkBounds();
        },
        QEasingCurve::OutCubic);
}
