/*
 * Draws a two-stroke rectangle around one view at a time by becoming that view's child item.
 * follow() moves the ring between views; ringRect() decides on each call whether it goes outside
 * or inside the view's bounds, and paint() strokes the result. Rings register in a shared list,
 * where release() finds those on a dying view.
 */
#include "platform/FocusRing.h"

#include "platform/Shape.h"
#include "platform/View.h"

#include <QGraphicsScene>
#include <QPainter>

FocusRing::FocusRing()
{
    setVisible(false);
    setZValue(1e9);
    s_rings.append(this);
}

FocusRing::~FocusRing()
{
    s_rings.removeOne(this);
}

void FocusRing::release(View *dying)
{
    for (FocusRing *ring : std::as_const(s_rings)) {
        if (ring->m_target == dying)
            ring->follow(nullptr, false);
    }
}

void FocusRing::follow(View *view, bool visible)
{
    // boundingRect() depends on the target, so the scene must be told before m_target changes.
    prepareGeometryChange();
    if (view != m_target) {
        setParentItem(nullptr);
        // Without its parent the ring would stay in the old scene as a top-level item.
        if (scene())
            scene()->removeItem(this);
        m_target = view;
        if (view)
            setParentItem(view);
    }
    setVisible(view && visible);
    update();
}

QRectF FocusRing::ringRect() const
{
    if (!m_target)
        return {};
    QRectF area = m_target->bounds();
    if (area.isNull())
        return {};
    // A few screen pixels outside the view's drawing, whatever its scale.
    const QTransform t = m_target->sceneTransform();
    // The floor prevents a division by zero; at scale 2 the gap of 2 becomes 1 unit of the view.
    const qreal sx = qMax(qAbs(t.m11()), 1e-3);
    const qreal sy = qMax(qAbs(t.m22()), 1e-3);
    const qreal gap = 2;
    const QRectF outside = area.adjusted(-gap / sx, -gap / sy, gap / sx, gap / sy);
    const qreal reach = OUTER_WIDTH;
    if (visibleArea().contains(outside.adjusted(-reach / sx, -reach / sy, reach / sx, reach / sy)))
        return outside;
    // A view that meets the screen's edges (a list row) would lose sides of a ring drawn
    // around it: the ring goes inside the view instead.
    const qreal inset = gap + reach;
    const QRectF inside = area.adjusted(inset / sx, inset / sy, -inset / sx, -inset / sy);
    // At 14 screen pixels or less in width or height, the inset of 7 on both sides leaves no room.
    return inside.isValid() ? inside : outside;
}

QRectF FocusRing::visibleArea() const
{
    QRectF visible = scene() ? mapRectFromScene(scene()->sceneRect()) : QRectF();
    if (isClipped())
        visible &= clipPath().boundingRect();
    return visible;
}

QRectF FocusRing::boundingRect() const
{
    if (!m_target || m_target->bounds().isNull())
        return {};
    // Covers the ring outside the view, and so the one inside it too.
    const QTransform t = m_target->sceneTransform();
    const qreal sx = qMax(qAbs(t.m11()), 1e-3);
    const qreal sy = qMax(qAbs(t.m22()), 1e-3);
    const qreal reach = 2 + OUTER_WIDTH;
    return m_target->bounds().adjusted(-reach / sx, -reach / sy, reach / sx, reach / sy);
}

void FocusRing::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF ring = ringRect();
    if (ring.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    QPen outer(QColor(0, 0, 0, 200), OUTER_WIDTH);
    outer.setCosmetic(true);
    painter->setPen(outer);
    painter->drawRect(ring);
    // Drawn over the 5-pixel stroke, this 3-pixel one leaves 1 dark pixel on either side.
    QPen inner(Shape::color(COLOR), INNER_WIDTH);
    inner.setCosmetic(true);
    painter->setPen(inner);
    painter->drawRect(ring);
    painter->restore();
}
