#include "platform/TouchDispatcher.h"

#include "platform/Stage.h"
#include "platform/View.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcTouch, "velmora.touch", QtInfoMsg)

namespace {

struct Hit
{
    View *view = nullptr;
    bool onDrawing = false; // on the drawing itself, not only in a grown touch area
};

// How far scenePos lies from the view's drawing, in stage pixels.
qreal distance(const View *view, const QPointF &scenePos)
{
    const QRectF drawn = view->mapRectToScene(view->bounds());
    const qreal dx = std::max({drawn.left() - scenePos.x(), 0.0, scenePos.x() - drawn.right()});
    const qreal dy = std::max({drawn.top() - scenePos.y(), 0.0, scenePos.y() - drawn.bottom()});
    return std::hypot(dx, dy);
}

// The view that takes a touch at scenePos within view's subtree; none when the touch falls
// through. Drawing under a touch target catches touches, and so does the touch area a small
// target grows to, as if it were drawn that large in its place in the stacking order; only a
// neighbour in the same row or list keeps its own drawing's touches. Where the grown areas of
// neighbours meet, the one drawn nearest the touch takes it, the upper one of two as near.
Hit hit(View *view, const QPointF &scenePos, bool underTarget)
{
    if (!view->isVisible() || !view->sceneTransform().isInvertible())
        return {};
    const qreal reach = View::MIN_TOUCH_SIDE / 2;
    // Nothing of the subtree is there, nor within reach of a grown touch area.
    if (!view->sceneBoundingRect().adjusted(-reach, -reach, reach, reach).contains(scenePos))
        return {};
    const QPointF local = view->mapFromScene(scenePos);
    underTarget = underTarget || view->isTouchTarget();
    const auto taken = [view](Hit found) {
        return view->mouseChildren() ? found : Hit {view, found.onDrawing};
    };
    Hit grown; // from a child above the ones still to come
    const QList<View *> &children = view->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const Hit found = hit(*it, scenePos, underTarget);
        if (found.onDrawing)
            return taken(
                grown.view && grown.view->parentView() != found.view->parentView() ? grown : found);
        if (found.view
            && (!grown.view || distance(found.view, scenePos) < distance(grown.view, scenePos)))
            grown = found;
    }
    if (underTarget && view->boundingRect().contains(local) && view->hitsContent(local))
        return {view, true};
    if (grown.view)
        return taken(grown);
    // A small target takes the whole area it grows to; a large one only its drawing.
    if (view->isTouchTarget()) {
        const QRectF area = view->touchArea();
        if (area != view->mapRectToScene(view->bounds()) && area.contains(scenePos))
            return {view, false};
    }
    return {};
}

template<typename List>
bool holds(const List &list, View *view)
{
    for (const auto &v : list) {
        if (v == view)
            return true;
    }
    return false;
}

QList<QPointer<View>> guarded(const QList<View *> &views)
{
    return {views.cbegin(), views.cend()};
}

} // namespace

QList<View *> TouchDispatcher::targetsAt(const QPointF &pos) const
{
    QList<View *> targets;
    // Over a modal view only its subtree takes touches; the rest of the screen takes none.
    View *top = m_stage->modal() ? m_stage->modal() : m_stage->root();
    for (View *v = hit(top, pos, false).view; v; v = v->parentView()) {
        if (v->isTouchTarget())
            targets.append(v);
    }
    return targets;
}

void TouchDispatcher::rollTo(const Chain &chain)
{
    // The new chain is stored before any signal, so a slot that causes another roll compares
    // against the current state.
    const Chain before = std::exchange(m_over, chain);
    // Going from [icon, panel] to [label, panel] signals touchOut to icon and touchOver to label;
    // panel is in both and hears nothing.
    for (const auto &v : before) {
        if (v && !holds(chain, v))
            Q_EMIT v->touchOut();
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        if (*it && !holds(before, *it))
            Q_EMIT(*it)->touchOver();
    }
}

void TouchDispatcher::press(const QPointF &pos)
{
    m_pressed = true;
    m_left = false;
    m_last = pos;
    m_pressChain = guarded(targetsAt(pos));
    qCDebug(lcTouch) << "touch at" << pos << "on" << m_pressChain;
    rollTo(m_pressChain);
    for (const auto &v : Chain(m_pressChain)) {
        if (v)
            Q_EMIT v->touchBegin(pos);
    }
    Q_EMIT m_stage->touchBegin(pos);
}

void TouchDispatcher::move(const QPointF &pos)
{
    if (!m_pressed)
        return;
    m_last = pos;
    const bool inside = QRectF(QPointF(0, 0), m_stage->screenSize()).contains(pos);
    if (!inside) {
        if (!m_left) {
            m_left = true;
            rollTo({});
            Q_EMIT m_stage->touchLeave();
        }
        return;
    }
    m_left = false;
    const Chain chain = guarded(targetsAt(pos));
    rollTo(chain);
    for (const auto &v : chain) {
        if (v)
            Q_EMIT v->touchMove(pos);
    }
    Q_EMIT m_stage->touchMove(pos);
}

void TouchDispatcher::release(const QPointF &pos)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const bool inside = QRectF(QPointF(0, 0), m_stage->screenSize()).contains(pos);
    // A release off the screen leaves the chain empty: the stage still hears touchEnd, but no view
    // does and none is tapped.
    const Chain chain = inside ? guarded(targetsAt(pos)) : Chain();
    const Chain pressed = std::exchange(m_pressChain, {});
    for (const auto &v : chain) {
        if (v)
            Q_EMIT v->touchEnd(pos);
    }
    Q_EMIT m_stage->touchEnd(pos);
    // Pressed on [icon, panel] and lifted on [label, panel], only panel is tapped.
    for (const auto &v : chain) {
        if (v && holds(pressed, v))
            Q_EMIT v->tap(pos);
    }
    // The lifted finger is over nothing any more.
    rollTo({});
}

bool TouchDispatcher::tap(View *view)
{
    if (m_pressed || !view || !view->isTouchTarget())
        return false;
    QList<View *> targets;
    for (View *v = view; v; v = v->parentView()) {
        if (v->isTouchTarget())
            targets.append(v);
    }
    const QPointF pos = view->mapToScene(view->bounds().center());
    qCDebug(lcTouch) << "tap on" << view << "at" << pos;
    const Chain chain = guarded(targets);
    m_pressChain = chain;
    rollTo(chain);
    for (const auto &v : chain) {
        if (v)
            Q_EMIT v->touchBegin(pos);
    }
    Q_EMIT m_stage->touchBegin(pos);
    m_pressChain = {};
    for (const auto &v : chain) {
        if (v)
            Q_EMIT v->touchEnd(pos);
    }
    Q_EMIT m_stage->touchEnd(pos);
    for (const auto &v : chain) {
        if (v)
            Q_EMIT v->tap(pos);
    }
    rollTo({});
    return true;
}

void TouchDispatcher::cancel()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_pressChain = {};
    rollTo({});
    Q_EMIT m_stage->touchLeave();
    Q_EMIT m_stage->touchEnd(m_last);
}
