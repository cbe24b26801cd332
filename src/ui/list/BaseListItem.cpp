#include "ui/list/BaseListItem.h"

#include "model/Model.h"
#include "pages/abstract/BasePage.h"
#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Tween.h"
#include "utils/ColorUtils.h"
#include "utils/LibBitmap.h"
#include "utils/ResizeUtil.h"

namespace {
Shape *rectangle(qreal width, qreal height, quint32 color, qreal alpha)
{
    auto *shape = new Shape;
    shape->drawRect(QRectF(0, 0, width, height), Shape::color(color, alpha));
    return shape;
}

quint32 separatorColor(const Model *model)
{
    return model ? ColorUtils::fromModuleColor(
               model->app().value(QStringLiteral("tableSeparatorColor")).toString())
                 : 0;
}
} // namespace

qreal BaseListItem::MARGIN_Y()
{
    return ResizeUtil::getResizedHeightDimension(8);
}

qreal BaseListItem::MARGIN_X()
{
    return ResizeUtil::getResizedWidthDimension(4);
}

BaseListItem::BaseListItem(Model *model, Controller *controller, bool drawNow, View *parent)
    : ScrollFriendlyButton(parent), m_model(model), m_controller(controller)
{
    setAccessibleRole(QAccessible::ListItem);
    // Makes the row start at y 0 and be at least 10 high, whatever its content.
    m_anchor = rectangle(1, 10, 0, 0);
    addChild(m_anchor);
    if (drawNow)
        doDraw();
}

BaseListItem::BaseListItem(Model *model, Controller *controller, Deferred, View *parent)
    : ScrollFriendlyButton(parent, false), m_model(model), m_controller(controller)
{
    setAccessibleRole(QAccessible::ListItem);
}

QString BaseListItem::accessibleName() const
{
    // A row named by its texts draws them when first asked.
    if (accessibleNameSet().isEmpty())
        static_cast<void>(drawn());
    return ScrollFriendlyButton::accessibleName();
}

QAccessible::State BaseListItem::accessibleState() const
{
    QAccessible::State state = ScrollFriendlyButton::accessibleState();
    // A row that only shows text is no control, so not a disabled one either.
    if (!isButton)
        state.disabled = false;
    return state;
}

void BaseListItem::doDraw()
{
    if (!m_anchor) {
        // Made Deferred: off the screen until now, so nothing could touch it.
        m_anchor = rectangle(1, 10, 0, 0);
        addChildAt(m_anchor, 0);
        if (m_enabled)
            toggleListeners(true);
    }
    // Has to happen before draw(), which starts from height(): with the deferred bounds still set,
    // it would take the framed height for the content's and add the frame twice.
    if (!m_deferredBounds.isNull()) {
        contentGeometryChanging();
        m_deferredBounds = {};
    }
    // Set before draw(), so that an accessor used while drawing does not start a second drawing
    // through ensureDrawn().
    m_drawn = true;
    draw();
}

void BaseListItem::ensureDrawn()
{
    if (!m_drawn)
        doDraw();
}

const BaseListItem *BaseListItem::drawn() const
{
    // Drawing adds the parts; it changes no measure.
    const_cast<BaseListItem *>(this)->ensureDrawn();
    return this;
}

void BaseListItem::deferDrawing(const QRectF &content, QSizeF arrowSize)
{
    contentGeometryChanging();
    m_deferredBounds = framedBounds(content, arrowSize);
}

QRectF BaseListItem::contentBounds() const
{
    return m_deferredBounds;
}

QSizeF BaseListItem::disclosureArrowSize()
{
    return LibBitmap::image(QStringLiteral("QXDisclosureAccessory.png")).size();
}

QRectF BaseListItem::framedBounds(const QRectF &content, QSizeF arrowSize) const
{
    // What draw() adds around content whose height is h.
    const qreal w = BasePage::currentWidth();
    const qreal grow = shortOfTouch(content.height());
    const qreal h = content.height() + grow;
    QRectF framed = content.translated(0, grow / 2).united(QRectF(0, 0, w, h + 7));
    if (hasDisclosureIcon) {
        framed = framed.united(QRectF(
            QPointF(w - 10 - arrowSize.width(), (h + 7) / 2 - arrowSize.height() / 2), arrowSize));
    }
    return framed;
}

qreal BaseListItem::shortOfTouch(qreal contentHeight) const
{
    return isButton ? std::max(0.0, View::MIN_TOUCH_SIDE - (contentHeight + 7)) : 0;
}

void BaseListItem::draw()
{
    // A row a finger presses stands at least a touch area high, its content centred in it: on a
    // short screen the rows' own formulas leave them lower, and edge to edge a row cannot grow
    // its touch area over its neighbours.
    const qreal contentHeight = height();
    const qreal grow = shortOfTouch(contentHeight);
    if (grow > 0) {
        for (View *child : children()) {
            if (child != m_anchor)
                child->setY(child->y() + grow / 2);
        }
    }
    const qreal h = contentHeight + grow;
    const qreal w = BasePage::currentWidth();

    m_bg = rectangle(w, h + 6, 0, 0);
    addChildAt(m_bg, 0);
    m_active = rectangle(w, h + 6, ACTIVE_COLOR, 1);
    m_active->setAlpha(0);
    addChildAt(m_active, 1);
    m_border = rectangle(w, 1, separatorColor(m_model), 1);
    m_border->setY(h + 6);
    addChild(m_border);

    if (hasDisclosureIcon) {
        m_arrow = new Bitmap(LibBitmap::image(QStringLiteral("QXDisclosureAccessory.png")));
        m_arrow->setPos(w - 10 - m_arrow->width(), (h + 7) / 2 - m_arrow->height() / 2);
        addChild(m_arrow);
    }
    if (!isButton)
        setEnabled(false);
}

void BaseListItem::down()
{
    // The highlight is null until the row is drawn, and the arrow stays null in a row without one.
    if (m_active)
        Tween::to(m_active, 0.4, {{QStringLiteral("alpha"), 1.0}});
    if (m_arrow)
        Tween::to(m_arrow, 0.5, {{QStringLiteral("exposure"), 2.0}});
}

void BaseListItem::up()
{
    if (m_active)
        Tween::to(m_active, 0.4, {{QStringLiteral("alpha"), 0.0}});
    if (m_arrow)
        Tween::to(m_arrow, 0.5, {{QStringLiteral("exposure"), 1.0}});
}
