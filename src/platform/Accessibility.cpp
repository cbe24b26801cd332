/*
 * Presents the views of a stage to assistive tools as a tree of accessible objects. Views with a
 * role become objects; those with NoRole are looked through, so that what they hold belongs to the
 * nearest view above with a role, or to the stage. The tree is not stored: queries walk the views
 * anew through children, parentOf and isShown, which have to agree on what belongs to it. Qt gets
 * in through the factory that install registers, and treeChanged tells it that the tree has to be
 * read again.
 */
#include "platform/Accessibility.h"

#include "platform/Stage.h"
#include "platform/View.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGraphicsScene>

#include <algorithm>

namespace {

// Roles whose parts are read through the view's name alone; a row whose parts take touches of
// their own (a ticket button in it) shows them.
bool isLeaf(const View *view)
{
    const QAccessible::Role role = view->accessibleRole();
    if (role == QAccessible::ListItem)
        return !view->mouseChildren();
    // A text shows its links.
    if (role == QAccessible::StaticText)
        return view->children().isEmpty();
    switch (role) {
    case QAccessible::Button:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::CheckBox:
    case QAccessible::MenuItem:
    case QAccessible::StaticText:
    case QAccessible::Heading:
    case QAccessible::Graphic:
        return true;
    default:
        return false;
    }
}

// Shown as far as the view itself goes: visible (a culled row as it will show) and not faded
// out.
bool selfShown(const View *view)
{
    return view->isShownInParent() && view->alpha() > 0;
}

// A text with nothing to read is no object of the tree.
bool hasContent(const View *view)
{
    // A name made of spaces is trimmed to nothing and counts as empty. Other roles stay in the
    // tree even without a name.
    const QAccessible::Role role = view->accessibleRole();
    if (role == QAccessible::StaticText || role == QAccessible::Heading)
        return !view->accessibleName().trimmed().isEmpty();
    return true;
}

// Appends the accessible views below this one in reading order. A hidden or faded out child drops
// its whole branch, and a child without a role is replaced by what it holds.
void collect(const View *view, QList<View *> &out)
{
    QList<View *> kids = view->children();
    const bool ordered = std::any_of(kids.cbegin(), kids.cend(),
                                     [](const View *v) { return v->accessibleOrder() != 0; });
    // Sorts a copy, so the view's own child order stays as it is. Children without an order count
    // as 0, and equal ones keep their sequence: with orders 0, 0, -1 the third is read first, then
    // the first and the second. An order holds only among the children of one view.
    if (ordered)
        std::stable_sort(kids.begin(), kids.end(), [](const View *a, const View *b) {
            return a->accessibleOrder() < b->accessibleOrder();
        });
    for (View *child : std::as_const(kids)) {
        if (!selfShown(child))
            continue;
        if (child->accessibleRole() == QAccessible::NoRole)
            collect(child, out);
        else if (hasContent(child))
            out.append(child);
    }
}

void collectDeep(const Stage *stage, const View *view, QList<View *> &out)
{
    // A view comes before its parts; a leaf adds none, since children() returns nothing for it.
    for (View *child : Accessibility::children(stage, view)) {
        out.append(child);
        collectDeep(stage, child, out);
    }
}

QAccessibleInterface *interfaceOf(QObject *object)
{
    // Qt makes the interface on the first request and keeps it for the object, so callers must not
    // delete it.
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QRect screenRect(const View *view)
{
    Stage *stage = view->stage();
    if (!stage)
        return {};
    const QRectF scene = view->mapRectToScene(view->bounds());
    // mapFromScene gives a polygon, as the stage's transform may scale or turn the rectangle; its
    // bounding box is what gets reported, in desktop coordinates.
    const QRect local = stage->mapFromScene(scene).boundingRect();
    return QRect(stage->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// One accessible view.
class ViewInterface : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit ViewInterface(View *view) : QAccessibleObject(view) { }

    [[nodiscard]] View *view() const { return static_cast<View *>(object()); }

    bool isValid() const override
    {
        // The base test comes first because it fails once the view is destroyed; the other methods
        // use view() unchecked and count on a valid interface. A view that is hidden turns its
        // interface invalid, and showing it makes the same interface valid again.
        return QAccessibleObject::isValid() && Accessibility::isShown(view());
    }

    QAccessibleInterface *parent() const override
    {
        if (View *up = Accessibility::parentOf(view()))
            return interfaceOf(up);
        return interfaceOf(view()->stage());
    }

    QAccessibleInterface *child(int index) const override
    {
        const QList<View *> kids = Accessibility::children(view()->stage(), view());
        return index >= 0 && index < kids.size() ? interfaceOf(kids.at(index)) : nullptr;
    }

    int childCount() const override
    {
        return int(Accessibility::children(view()->stage(), view()).size());
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object())
            return -1;
        // The pointer is only compared, so a view from elsewhere in the tree gives -1.
        return int(Accessibility::children(view()->stage(), view())
                       .indexOf(static_cast<View *>(child->object())));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        Stage *stage = view()->stage();
        if (!stage)
            return nullptr;
        const QPointF scenePos = stage->mapToScene(stage->viewport()->mapFromGlobal(QPoint(x, y)));
        const QList<View *> kids = Accessibility::children(stage, view());
        // Backwards, so that where two children overlap the later one answers. Only direct
        // children are tested; a deeper view is found by asking the child returned.
        for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
            if ((*it)->mapRectToScene((*it)->bounds()).contains(scenePos))
                return interfaceOf(*it);
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return view()->accessibleName();
        case QAccessible::Description:
            return view()->accessibleDescription();
        default:
            return {};
        }
    }

    // Names and descriptions come from the views, and assistive tools cannot change them.
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override { return screenRect(view()); }

    QAccessible::Role role() const override { return view()->accessibleRole(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = view()->accessibleState();
        // A view that is not shown reports invisible on top of its own state and gets none of the
        // flags below.
        if (!Accessibility::isShown(view())) {
            state.invisible = true;
            return state;
        }
        if (Accessibility::isOffscreen(view()))
            state.offscreen = true;
        Stage *stage = view()->stage();
        if (view()->isAccessiblePressable()) {
            state.focusable = true;
            if (stage && !stage->reaches(view()))
                state.disabled = true;
        }
        if (stage && stage->focusView() == view())
            state.focused = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // ViewInterface has two bases, and the action interface is the second. The cast moves the
        // pointer to that part; a plain this, passed on as void, would be read as the wrong type.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // In step with the focusable state: a view that cannot be pressed offers no focus action
        // either.
        if (view()->isAccessiblePressable())
            names << pressAction() << setFocusAction();
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            view()->accessiblePress();
        else if (name == setFocusAction()) {
            if (Stage *stage = view()->stage())
                stage->setFocusView(view(), Stage::FocusReason::Assistive);
        }
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// The stage's window, whose children are the views shown on it.
class StageInterface : public QAccessibleWidget
{
public:
    explicit StageInterface(Stage *stage) : QAccessibleWidget(stage, QAccessible::Window) { }

    [[nodiscard]] Stage *stage() const { return static_cast<Stage *>(widget()); }

    // QAccessibleWidget would list the stage's child widgets, such as its viewport. The overrides
    // here put the views in their place and have to agree on the same list.
    QAccessibleInterface *child(int index) const override
    {
        const QList<View *> kids = Accessibility::children(stage(), nullptr);
        return index >= 0 && index < kids.size() ? interfaceOf(kids.at(index)) : nullptr;
    }

    int childCount() const override
    {
        return int(Accessibility::children(stage(), nullptr).size());
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object())
            return -1;
        return int(Accessibility::children(stage(), nullptr)
                       .indexOf(static_cast<View *>(child->object())));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPointF scenePos
            = stage()->mapToScene(stage()->viewport()->mapFromGlobal(QPoint(x, y)));
        const QList<View *> kids = Accessibility::children(stage(), nullptr);
        // Backwards, so that views of the overlay, listed after those of the root, are hit first.
        for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
            if ((*it)->mapRectToScene((*it)->bounds()).contains(scenePos))
                return interfaceOf(*it);
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        // Views are not widgets, so the base class, which looks for a focused widget, would miss
        // them. The view may lie at any depth.
        if (View *focus = stage()->focusView(); focus && Accessibility::isShown(focus))
            return interfaceOf(focus);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return stage()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

// Qt calls this with the object's class name and then with that of each base class until an
// interface comes back, so subclasses of View arrive under the key View too. Null leaves the
// object to the other factories.
QAccessibleInterface *factory(const QString &key, QObject *object)
{
    if (key == QLatin1String("Stage")) {
        if (auto *stage = qobject_cast<Stage *>(object))
            return new StageInterface(stage);
    }
    if (key == QLatin1String("View")) {
        auto *view = qobject_cast<View *>(object);
        if (view && view->accessibleRole() != QAccessible::NoRole)
            return new ViewInterface(view);
    }
    return nullptr;
}

} // namespace

namespace Accessibility {

// Has to run before anything asks for the stage's interface: Qt keeps the first one it makes for
// an object, so a stage asked about earlier would remain an ordinary widget to assistive tools.
void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&factory);
}

// A null view asks for the stage's top level: the contents of the root, then those of the overlay.
// These two are not listed themselves, so they must have no role, or parentOf would name a parent
// that no list holds. With a view given, the stage is not used and may be null.
QList<View *> children(const Stage *stage, const View *view)
{
    QList<View *> out;
    if (!view) {
        if (!stage)
            return out;
        collect(stage->root(), out);
        collect(stage->overlay(), out);
        return out;
    }
    if (isLeaf(view))
        return out;
    collect(view, out);
    return out;
}

View *parentOf(const View *view)
{
    // Passes over views without a role just as collect looks through them, so that a shown view's
    // parent is the object that lists it.
    for (View *up = view->parentView(); up; up = up->parentView()) {
        if (up->accessibleRole() != QAccessible::NoRole)
            return up;
    }
    return nullptr;
}

bool isShown(const View *view)
{
    if (!view || !view->isOnStage() || view->accessibleRole() == QAccessible::NoRole
        || !hasContent(view))
        return false;
    Stage *stage = view->stage();
    if (!stage)
        return false;
    // Climbs to the top of the view's tree. Every view below the top has to be shown, and none
    // above the view may be a leaf: a text inside a button is not shown, as the button's own name
    // stands for it.
    const View *v = view;
    for (; v->parentView(); v = v->parentView()) {
        if (!selfShown(v))
            return false;
        if (v != view && v->accessibleRole() != QAccessible::NoRole && isLeaf(v))
            return false;
    }
    // A branch that ends anywhere else is not listed by children(), however visible its views are.
    // The root and the overlay are not tested for visibility themselves.
    return v == stage->root() || v == stage->overlay();
}

// Views off the screen stay in the tree, so that a long list can be read to its end; this only
// decides a flag in their state.
bool isOffscreen(const View *view)
{
    Stage *stage = view->stage();
    if (!stage)
        return true;
    if (!view->isVisible()) // culled, or below a culled row
        return true;
    const QRectF screen(QPointF(0, 0), stage->screenSize());
    // Touching edges do not intersect: on a screen 480 high a row with its top at 480 is off the
    // screen, one at 479 is not. A view without width or height counts as off the screen.
    return !view->mapRectToScene(view->bounds()).intersects(screen);
}

QList<View *> readingOrder(const Stage *stage)
{
    QList<View *> out;
    collectDeep(stage, nullptr, out);
    return out;
}

void treeChanged(Stage *stage)
{
    // Without an active assistive tool there is nobody to tell, and the event is spared.
    if (!stage || !QAccessible::isActive())
        return;
    // Sent for the stage whichever view changed, since the caller does not say where the change
    // was.
    QAccessibleEvent event(stage, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

} // namespace Accessibility
