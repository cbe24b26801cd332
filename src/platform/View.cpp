/*
 * Keeps a tree of views in step with Qt's item tree, and measures, shows, culls and describes each
 * view in it. Measuring is lazy: a change marks the view and its ancestors stale, and the next
 * call that needs a measure computes what is drawn and what is painted together. Moves, transforms
 * and visibility changes arrive through itemChange, which marks the parent stale; culling passes
 * the same way but leaves the measures alone. The accessibility half stores its values in a record
 * made on first use, and hands a press on to the stage.
 */
#include "platform/View.h"

#include "platform/FilterEffect.h"
#include "platform/FocusRing.h"
#include "platform/Stage.h"

#include <QCursor>
#include <QPainter>

// Made by the first accessibility setter called. Until then the getters answer with these same
// defaults.
struct ViewAccessibility
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    bool selected = false;
    bool checked = false;
    int order = 0;
    // Tells a role deliberately set to NoRole from one never set.
    bool roleSet = false;
};

namespace {

// Unites rectangles where a zero-size rectangle at a point still counts as drawing there.
void unite(QRectF &into, bool &has, const QRectF &rect)
{
    if (!has) {
        into = rect;
        has = true;
        return;
    }
    // A child scaled to nothing at (50, 0) maps to such a rectangle. United with a 10 by 10 one at
    // the origin it gives a width of 50; QRectF::united would ignore it and give 10.
    into = QRectF(QPointF(qMin(into.left(), rect.left()), qMin(into.top(), rect.top())),
                  QPointF(qMax(into.right(), rect.right()), qMax(into.bottom(), rect.bottom())));
}

// Set while a view is culled or restored: the visibility changes it causes measure nothing.
bool s_culling = false;

} // namespace

View::View(View *parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Without ItemSendsGeometryChanges, itemChange would not hear of moves and transforms, and
    // parents would keep old measures. ItemContainsChildrenInShape promises the scene that nothing
    // in the subtree paints outside the shape, so boundingRect() has to cover all of it.
    setFlags(ItemSendsGeometryChanges | ItemContainsChildrenInShape);
    // With a parent on a stage, addedToStage is emitted from here, before anything can connect to
    // it; code that waits for the signal must check isOnStage() as well.
    if (parent)
        parent->addChild(this);
}

View::~View()
{
    FocusRing::release(this);
    if (m_parent) {
        m_parent->m_children.removeOne(this);
        m_parent->invalidateBounds();
    }
    // Each child's destructor removes itself from m_children. Emptying the list first keeps that
    // from changing the one being walked.
    qDeleteAll(std::exchange(m_children, {}));
}

void View::setScaleX(qreal scale)
{
    m_scaleX = scale;
    applyTransform();
}

void View::setScaleY(qreal scale)
{
    m_scaleY = scale;
    applyTransform();
}

void View::setRotation(qreal degrees)
{
    m_rotation = degrees;
    applyTransform();
}

void View::applyTransform()
{
    QTransform t = QTransform::fromScale(m_scaleX, m_scaleY);
    // Multiplied in this order, the scale works along the view's own axes and the result is then
    // turned. The other way round, unequal scales would skew a turned view.
    if (!qFuzzyIsNull(m_rotation))
        t *= QTransform().rotate(m_rotation);
    setTransform(t);
}

QRectF View::bounds() const
{
    if (!m_boundsValid)
        computeBounds();
    return m_bounds;
}

// Takes two measures in the view's own coordinates. m_bounds is the content, which width(),
// height() and touches go by; m_paintBounds adds the reach of filters and respects the clip areas
// of children, for the scene. A child's clip area does not shrink m_bounds.
void View::computeBounds() const
{
    QRectF result, painted;
    bool has = false, hasPainted = false;
    const QRectF own = contentBounds();
    if (!own.isNull()) {
        unite(result, has, own);
        unite(painted, hasPainted, own);
    }
    for (View *child : m_children) {
        if (!child->isVisibleTo(this) && !(child->m_culled && child->m_visibleBeforeCull))
            continue;
        const QRectF inner = child->bounds();
        // An empty child is left out, or its mere position would stretch the measure.
        if (!inner.isNull())
            unite(result, has, child->mapRectToParent(inner));
        QRectF paint = child->boundingRect();
        if (child->m_effect)
            paint = child->m_effect->boundingRectFor(paint);
        if (!paint.isNull())
            unite(painted, hasPainted, child->mapRectToParent(paint));
    }
    m_bounds = result;
    m_paintBounds = painted;
    m_boundsValid = true;
}

void View::invalidateBounds()
{
    // Ancestors of a view whose measure is stale are stale already.
    for (View *v = this; v; v = v->m_parent) {
        const bool wasValid = v->m_boundsValid;
        ++v->m_measureGeneration;
        if (v->m_effect)
            v->m_effect->invalidate();
        // Called while the old measure still counts as valid, so that a boundingRect() asked for
        // here answers with the area painted so far.
        v->prepareGeometryChange();
        v->m_boundsValid = false;
        // A hidden child may stay stale under a valid parent, since the parent does not measure
        // it; itemChange marks the parent stale when the child is shown.
        if (!wasValid)
            break;
    }
}

qreal View::width() const
{
    // The box in the parent's coordinates, so scale and rotation count: content 40 by 10, unscaled
    // and turned by 90 degrees, is 10 wide.
    return mapRectToParent(bounds()).width();
}

qreal View::height() const
{
    return mapRectToParent(bounds()).height();
}

void View::setWidth(qreal width)
{
    const qreal natural = bounds().width();
    // Scales from the unscaled width: 100 asked of content 40 wide gives 2.5. With nothing drawn
    // there is no ratio to take, and the call changes nothing.
    if (natural > 0)
        setScaleX(width / natural);
}

void View::setHeight(qreal height)
{
    const qreal natural = bounds().height();
    if (natural > 0)
        setScaleY(height / natural);
}

void View::addChild(View *child)
{
    // A view that is already a child moves to the top, whose index is then one less than the
    // count.
    addChildAt(child, m_children.size() - (child->m_parent == this ? 1 : 0));
}

void View::addChildAt(View *child, int index)
{
    Q_ASSERT(child && child != this && !child->contains(this));
    if (child->m_parent == this) {
        const int from = int(m_children.indexOf(child));
        // The index is the place after the move: in A, B, C, putting A at 5 is bounded to 2 and
        // gives B, C, A. Only the order changes, so the measure stays valid.
        index = qBound(0, index, int(m_children.size()) - 1);
        m_children.move(from, index);
        restack(qMin(from, index));
        return;
    }
    if (child->m_parent)
        child->m_parent->removeChild(child);
    index = qBound(0, index, int(m_children.size()));
    m_children.insert(index, child);
    // Set before setParentItem, which may put the child on a stage and emit addedToStage; its
    // handlers already find the child in the tree.
    child->m_parent = this;
    child->setParentItem(this);
    restack(index);
    invalidateBounds();
}

void View::removeChild(View *child)
{
    const int index = int(m_children.indexOf(child));
    if (index < 0)
        return;
    m_children.removeAt(index);
    detach(child);
    restack(index);
    invalidateBounds();
}

void View::removeAllChildren()
{
    // The list is emptied first, because detaching can emit removedFromStage and a handler may
    // change the children.
    for (View *child : std::exchange(m_children, {}))
        detach(child);
    invalidateBounds();
}

void View::detach(View *child)
{
    // Deletes nothing: from here on the child belongs to whoever removed it.
    child->m_parent = nullptr;
    child->setParentItem(nullptr);
    // Without a parent item the child would stay in the scene as a top-level item and still be
    // painted.
    if (child->scene())
        child->scene()->removeItem(child);
}

void View::restack(int from)
{
    // Z values equal list positions, so later children are drawn over earlier ones. Those below
    // the first changed index keep theirs.
    for (int i = from; i < m_children.size(); ++i)
        m_children[i]->setZValue(i);
}

bool View::contains(View *view) const
{
    for (const View *v = view; v; v = v->m_parent) {
        // A view contains itself, which addChildAt's check against cycles relies on.
        if (v == this)
            return true;
    }
    return false;
}

bool View::isOnStage() const
{
    return m_onStage;
}

Stage *View::stage() const
{
    return m_onStage ? Stage::ofScene(scene()) : nullptr;
}

void View::setHandCursor(bool hand)
{
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void View::setFilters(const QList<Filter> &filters)
{
    if (filters.isEmpty()) {
        if (m_effect) {
            setGraphicsEffect(nullptr); // deletes it
            m_effect = nullptr;
        }
    } else {
        if (!m_effect) {
            m_effect = new FilterEffect;
            setGraphicsEffect(m_effect);
        }
        m_effect->setFilters(filters);
    }
    if (m_parent)
        m_parent->invalidateBounds(); // filters reach beyond the bounds
}

QList<Filter> View::filters() const
{
    return m_effect ? m_effect->filters() : QList<Filter>();
}

void View::setCacheStatic(bool cache)
{
    const CacheMode mode = cache ? DeviceCoordinateCache : NoCache;
    setCacheMode(mode);
    // Internal parts (a text field's text) belong to the view's own look.
    for (QGraphicsItem *item : childItems()) {
        if (!dynamic_cast<View *>(item))
            item->setCacheMode(mode);
    }
}

QRectF View::touchArea() const
{
    if (bounds().isNull())
        return {}; // nothing drawn, nothing to touch
    const QRectF drawn = mapRectToScene(bounds());
    // Half of what is missing goes to each side: a drawing 20 narrower than MIN_TOUCH_SIDE grows
    // by 10 left and right. One large enough comes back unchanged, by which the touch dispatcher
    // knows it has no grown area.
    const qreal growX = std::max(0.0, MIN_TOUCH_SIDE - drawn.width()) / 2;
    const qreal growY = std::max(0.0, MIN_TOUCH_SIDE - drawn.height()) / 2;
    return drawn.adjusted(-growX, -growY, growX, growY);
}

bool View::hitsContent(const QPointF &point) const
{
    // Children do not count here, so a container with no content of its own is not hit in the gaps
    // between them.
    const QRectF own = contentBounds();
    return !own.isNull() && own.contains(point);
}

void View::setClipArea(const QRectF &area)
{
    // Comes before the new area is stored, so the scene is told of the change while boundingRect()
    // still gives the old one.
    invalidateBounds();
    m_clipArea = area;
    setFlag(ItemClipsChildrenToShape, !area.isNull());
}

QRectF View::boundingRect() const
{
    // The subtree's painting, so the scene can skip subtrees off screen; a clip area bounds it.
    if (!m_clipArea.isNull())
        return contentBounds().united(m_clipArea);
    if (!m_boundsValid)
        computeBounds();
    return m_paintBounds;
}

void View::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintContent(painter);
}

void View::paintContent(QPainter *) { }

QRectF View::contentBounds() const
{
    return {};
}

void View::setVisible(bool visible)
{
    // Showing or hiding a culled view decides what it is once it is painted again.
    if (m_culled) {
        // A culled view still counts in its parent's measure when it reads as visible.
        if (visible != m_visibleBeforeCull && m_parent)
            m_parent->invalidateBounds();
        m_visibleBeforeCull = visible;
    } else
        QGraphicsObject::setVisible(visible);
}

void View::setCulled(bool culled)
{
    if (culled == m_culled)
        return;
    // Culling changes no measure, here or in the subtree, so nothing is invalidated for it.
    const bool outer = !s_culling;
    // Hiding a view also reports changes for its subtree, and handlers may cull further views
    // meanwhile. Only the outermost call clears the flag, so an inner one cannot end it early.
    s_culling = true;
    if (culled) {
        // The row's own flag: a row culled while its page is hidden must show again with it.
        m_visibleBeforeCull = parentItem() ? isVisibleTo(parentItem()) : isVisible();
        // Set before hiding, so that a measure taken in between still counts the view.
        m_culled = true;
        QGraphicsObject::setVisible(false);
    } else {
        m_culled = false;
        QGraphicsObject::setVisible(m_visibleBeforeCull);
    }
    if (outer)
        s_culling = false;
}

QVariant View::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
        // Only the parent goes stale: the view's own measure is in its own coordinates, which a
        // move or transform leaves alone.
        if (m_parent && !s_culling)
            m_parent->invalidateBounds();
        break;
    case ItemVisibleHasChanged:
        // The scene reports shown items again when it first sets them up; only a real change
        // moves what the parent measures.
        if (value.toBool() == m_reportedVisible)
            break;
        // Kept up during culling too. Otherwise a view hidden while culled would still pass for
        // shown, and its next showing would be dropped as a repeat.
        m_reportedVisible = value.toBool();
        if (m_parent && !s_culling)
            m_parent->invalidateBounds();
        if (m_effect && !m_reportedVisible)
            m_effect->releaseShown();
        break;
    default:
        break;
    }
    if (change == ItemSceneHasChanged) {
        const bool onStage = Stage::ofScene(value.value<QGraphicsScene *>()) != nullptr;
        if (onStage != m_onStage) {
            // Updated before the signals, so in a handler of removedFromStage stage() is already
            // null.
            m_onStage = onStage;
            if (onStage)
                Q_EMIT addedToStage();
            else
                Q_EMIT removedFromStage();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

bool View::isShownInParent() const
{
    // A culled view still counts as shown, so names gathered from children do not change as rows
    // are culled.
    if (m_culled)
        return m_visibleBeforeCull;
    return parentItem() ? isVisibleTo(parentItem()) : isVisible();
}

namespace {

// Roles whose parts are read through the view's name, not as objects of their own.
bool pressRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::CheckBox:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

} // namespace

void View::setAccessibleRole(QAccessible::Role role)
{
    if (!m_access)
        m_access = std::make_unique<ViewAccessibility>();
    m_access->role = role;
    m_access->roleSet = true;
}

bool View::hasAccessibleRoleSet() const
{
    return m_access && m_access->roleSet;
}

QAccessible::Role View::accessibleRole() const
{
    return m_access ? m_access->role : QAccessible::NoRole;
}

void View::setAccessibleName(const QString &name)
{
    if (!m_access)
        m_access = std::make_unique<ViewAccessibility>();
    if (m_access->name == name)
        return;
    m_access->name = name;
    notifyAccessible(QAccessible::NameChanged);
}

QString View::accessibleName() const
{
    if (m_access && !m_access->name.isEmpty())
        return m_access->name;
    // A control or a text is read by the texts it shows; a container (a list, a page, a bar) is
    // not named after everything in it. A view with no role gives its texts to its owner.
    const QAccessible::Role role = accessibleRole();
    if (role != QAccessible::NoRole && !pressRole(role) && role != QAccessible::StaticText
        && role != QAccessible::Heading && role != QAccessible::Graphic)
        return {};
    // Joined in stacking order, not by accessibleOrder(): a button showing "Save" and "2 files"
    // reads "Save, 2 files". A nested list without a set name adds nothing.
    QStringList parts;
    for (const View *child : m_children) {
        if (!child->isShownInParent())
            continue;
        const QString part = child->accessibleName().simplified();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

QString View::accessibleNameSet() const
{
    // The name as set, without the fallback to the children's texts.
    return m_access ? m_access->name : QString();
}

void View::setAccessibleDescription(const QString &description)
{
    if (!m_access)
        m_access = std::make_unique<ViewAccessibility>();
    if (m_access->description == description)
        return;
    m_access->description = description;
    notifyAccessible(QAccessible::DescriptionChanged);
}

QString View::accessibleDescription() const
{
    return m_access ? m_access->description : QString();
}

void View::setAccessibleSelected(bool selected)
{
    setAccessibleFlag(&ViewAccessibility::selected, selected);
}

void View::setAccessibleChecked(bool checked)
{
    setAccessibleFlag(&ViewAccessibility::checked, checked);
}

void View::setAccessibleFlag(bool ViewAccessibility::*flag, bool on)
{
    if (!m_access)
        m_access = std::make_unique<ViewAccessibility>();
    if (m_access.get()->*flag == on)
        return;
    m_access.get()->*flag = on;
    if (m_onStage && QAccessible::isActive()) {
        // Marks which state changed, not its new value, so the bit is true when the flag is turned
        // off as well.
        QAccessible::State changed;
        if (flag == &ViewAccessibility::selected)
            changed.selected = true;
        else
            changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QAccessible::State View::accessibleState() const
{
    QAccessible::State state;
    // Without a record there is no role either, so the test for disabled below could not apply.
    if (!m_access)
        return state;
    if (m_access->selected) {
        state.selectable = true;
        state.selected = true;
    }
    if (m_access->checked) {
        state.checkable = true;
        state.checked = true;
    }
    if (pressRole(accessibleRole()) && !m_touchTarget)
        state.disabled = true;
    return state;
}

void View::setAccessibleOrder(int order)
{
    if (!m_access)
        m_access = std::make_unique<ViewAccessibility>();
    m_access->order = order;
}

int View::accessibleOrder() const
{
    return m_access ? m_access->order : 0;
}

bool View::isAccessiblePressable() const
{
    return m_touchTarget && pressRole(accessibleRole());
}

bool View::accessiblePress()
{
    Stage *stage = this->stage();
    // False off the stage, without a touch target or without a press role; past these, the stage's
    // tapView decides.
    return stage && isAccessiblePressable() && stage->tapView(this);
}

bool View::revealDescendant(View *descendant)
{
    // Reveals nothing itself: the request climbs with the descendant unchanged, and a view without
    // a parent answers false.
    return m_parent && m_parent->revealDescendant(descendant);
}

void View::notifyAccessible(QAccessible::Event type)
{
    // A view with no role sends no events, even where its texts make up the name of a view above
    // it.
    if (!m_onStage || !QAccessible::isActive() || accessibleRole() == QAccessible::NoRole)
        return;
    QAccessibleEvent event(this, type);
    QAccessible::updateAccessibility(&event);
}
