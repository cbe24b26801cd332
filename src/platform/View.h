#pragma once

#include "platform/Filter.h"

#include <QAccessible>
#include <QGraphicsObject>
#include <QList>

#include <memory>

class FilterEffect;
class Stage;
struct ViewAccessibility;

// A node of the retained display tree: position, independent x/y scale, rotation, alpha and
// visibility; its size is measured from what it draws and from its visible children.
class View : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(qreal scaleX READ scaleX WRITE setScaleX)
    Q_PROPERTY(qreal scaleY READ scaleY WRITE setScaleY)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(qreal width READ width WRITE setWidth)
    Q_PROPERTY(qreal height READ height WRITE setHeight)
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)

public:
    explicit View(View *parent = nullptr);
    ~View() override;

    [[nodiscard]] qreal scaleX() const { return m_scaleX; }
    void setScaleX(qreal scale);
    [[nodiscard]] qreal scaleY() const { return m_scaleY; }
    void setScaleY(qreal scale);
    // Degrees clockwise, applied after the scale as a scaled picture is turned.
    [[nodiscard]] qreal rotation() const { return m_rotation; }
    void setRotation(qreal degrees);
    [[nodiscard]] qreal alpha() const { return opacity(); }
    void setAlpha(qreal alpha) { setOpacity(alpha); }
    [[nodiscard]] bool visible() const { return m_culled ? m_visibleBeforeCull : isVisible(); }
    void setVisible(bool visible);
    // Leaves the view out of painting without changing what it measures or how it reads as
    // visible: long lists skip their rows far off screen this way.
    void setCulled(bool culled);
    [[nodiscard]] bool isCulled() const { return m_culled; }

    // Bounds of own drawing and visible children in the parent's coordinates, scale included.
    [[nodiscard]] qreal width() const;
    [[nodiscard]] qreal height() const;
    // Scale so that the bounds take that size; nothing happens while the view is empty.
    void setWidth(qreal width);
    void setHeight(qreal height);
    // Own drawing and visible children, in own coordinates; null when there is nothing.
    [[nodiscard]] QRectF bounds() const;
    // Moves whenever what the bounds measure may have changed since they were last measured.
    [[nodiscard]] quint64 measureGeneration() const { return m_measureGeneration; }

    // Children in stacking order, 0 at the bottom. Adding a child of another view moves it;
    // a removed child belongs to the caller again.
    void addChild(View *child);
    void addChildAt(View *child, int index);
    void removeChild(View *child);
    void removeAllChildren();
    [[nodiscard]] int childIndex(View *child) const { return m_children.indexOf(child); }
    [[nodiscard]] int numChildren() const { return int(m_children.size()); }
    [[nodiscard]] View *childAt(int index) const { return m_children.value(index); }
    [[nodiscard]] const QList<View *> &children() const { return m_children; }
    [[nodiscard]] View *parentView() const { return m_parent; }
    // True for the view itself and any descendant. The item's point test stays beside it.
    [[nodiscard]] bool contains(View *view) const;
    using QGraphicsObject::contains;
    [[nodiscard]] bool isOnStage() const;
    // The stage the view is shown on; nullptr while it is not on one.
    [[nodiscard]] Stage *stage() const;

    // A touch target hears the touches that land on any part of its subtree; views are not
    // touch targets by default, so touches fall through them to what lies below.
    void setTouchTarget(bool target) { m_touchTarget = target; }
    [[nodiscard]] bool isTouchTarget() const { return m_touchTarget; }
    // False: the parts of the subtree take no touches of their own, this view takes them all.
    void setMouseChildren(bool enabled) { m_mouseChildren = enabled; }
    [[nodiscard]] bool mouseChildren() const { return m_mouseChildren; }
    void setHandCursor(bool hand);

    void setFilters(const QList<Filter> &filters);
    void clearFilters() { setFilters({}); }
    [[nodiscard]] QList<Filter> filters() const;
    // Caches the view's own look in device pixels; for static, effect-heavy views.
    void setCacheStatic(bool cache);
    // Clips the subtree to the area (own coordinates); a null area clips nothing. Subtrees off
    // screen are skipped with or without one.
    void setClipArea(const QRectF &area);
    [[nodiscard]] QRectF clipArea() const { return m_clipArea; }

    // The smallest side, in logical pixels, of the area that takes a touch target's touches.
    static constexpr qreal MIN_TOUCH_SIDE = 44;
    // The area, in stage coordinates, that takes a touch target's touches: the box of its
    // drawing, grown about its centre to at least MIN_TOUCH_SIDE each way. The drawing stays.
    [[nodiscard]] QRectF touchArea() const;

    // Whether a point in own coordinates lies on the view's own drawing (children excluded).
    [[nodiscard]] virtual bool hitsContent(const QPointF &point) const;

    // Shown in its parent: its own visibility, a culled view counting as it will show again.
    [[nodiscard]] bool isShownInParent() const;

    // What the view is to assistive technology (platform/Accessibility.h shows the views to it).
    // A view without a role, the default, is no accessible object of its own: the accessible
    // views below it belong to its nearest ancestor that is one. Buttons, tabs, rows, texts,
    // headings and pictures are leaves, read by their name alone.
    void setAccessibleRole(QAccessible::Role role);
    [[nodiscard]] virtual QAccessible::Role accessibleRole() const;
    // The name read out: the one set, or else the texts of the shown parts, in stacking order.
    void setAccessibleName(const QString &name);
    [[nodiscard]] virtual QString accessibleName() const;
    // The name set, empty when none was.
    [[nodiscard]] QString accessibleNameSet() const;
    void setAccessibleDescription(const QString &description);
    [[nodiscard]] QString accessibleDescription() const;
    // The current tab or a chosen row (selected); a toggle that is on, the playing track
    // (checked). Changes are announced.
    void setAccessibleSelected(bool selected);
    void setAccessibleChecked(bool checked);
    [[nodiscard]] virtual QAccessible::State accessibleState() const;
    // Accessible siblings are read in the order of this key, stacking order among equals.
    void setAccessibleOrder(int order);
    [[nodiscard]] int accessibleOrder() const;
    // Takes a press now (a keyboard's Enter, a screen reader's activate): a touch target whose
    // role takes presses.
    [[nodiscard]] virtual bool isAccessiblePressable() const;
    // Presses the view as a finger's tap on it would; false when it takes none now.
    virtual bool accessiblePress();
    // Brings a descendant into the shown part of the view, as a list scrolls to a row; the
    // default asks the parent. True when something moved.
    virtual bool revealDescendant(View *descendant);
    // Tells assistive technology that the view's name, description or tree changed.
    void notifyAccessible(QAccessible::Event event);

protected:
    // Whether a role was set on the view, NoRole included.
    [[nodiscard]] bool hasAccessibleRoleSet() const;

public:
    // The whole subtree's painting, so that the scene skips subtrees outside the screen.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    void touchBegin(QPointF stagePos);
    void touchMove(QPointF stagePos);
    void touchEnd(QPointF stagePos); // released over this view
    void tap(QPointF stagePos); // began and ended on this view
    void touchOver(); // the pressed touch point rolls onto this view
    void touchOut(); // ... rolls off it, leaves the screen or lifts
    void addedToStage();
    void removedFromStage();

protected:
    virtual void paintContent(QPainter *painter);
    virtual QRectF contentBounds() const;
    // Subclasses call this before their drawing's bounds change.
    void contentGeometryChanging() { invalidateBounds(); }

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void applyTransform();
    void setAccessibleFlag(bool ViewAccessibility::*flag, bool on);
    void invalidateBounds();
    void computeBounds() const;
    void restack(int from);
    void detach(View *child);

    qreal m_scaleX = 1;
    qreal m_scaleY = 1;
    qreal m_rotation = 0;
    View *m_parent = nullptr;
    QList<View *> m_children;
    bool m_touchTarget = false;
    bool m_mouseChildren = true;
    bool m_onStage = false;
    bool m_culled = false;
    bool m_visibleBeforeCull = true;
    bool m_reportedVisible = true; // as the scene last reported it
    FilterEffect *m_effect = nullptr;
    // Measured on demand and kept until something below changes: the bounds() callers measure and
    // the area painting may touch (filters included), which lets the scene skip whole subtrees.
    mutable QRectF m_bounds;
    mutable QRectF m_paintBounds;
    mutable bool m_boundsValid = false;
    quint64 m_measureGeneration = 0;
    QRectF m_clipArea; // null: children are not clipped
    std::unique_ptr<ViewAccessibility> m_access; // made when a role or a name is first set
};
