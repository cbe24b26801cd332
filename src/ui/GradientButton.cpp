#include "ui/GradientButton.h"

#include "display/Style.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "utils/ResizeUtil.h"

#include <algorithm>

namespace {
// The caller adds the returned shape to a view. On a face 34 high the bottom colour is reached at
// y = 30.
Shape *face(qreal width, qreal height, quint32 top, quint32 bottom)
{
    auto *shape = new Shape;
    // The bottom colour is reached at 225 of 255 and held below that.
    const QBrush fill
        = Shape::linearGradient(QPointF(0, 0), QPointF(0, height),
                                {{0.0, Shape::color(top)}, {225.0 / 255.0, Shape::color(bottom)}});
    shape->drawRoundRect(QRectF(0, 0, width, height), 5, 5, fill);
    return shape;
}
} // namespace

GradientButton::GradientButton(qreal width, qreal height, const QString &text, quint32 topColor,
                               quint32 bottomColor, quint32 activeTopColor,
                               quint32 activeBottomColor, View *parent)
    : View(parent)
{
    setAccessibleRole(QAccessible::Button); // named by its label
    setTouchTarget(true);
    setMouseChildren(false);

    m_activeGradient = face(width, height, activeTopColor, activeBottomColor);
    m_defaultGradient = face(width, height, topColor, bottomColor);
    addChild(m_activeGradient);
    addChild(m_defaultGradient);
    m_activeGradient->setVisible(false);

    // The text size follows the screen's height and the button's width follows its width: on a
    // tall, narrow screen the label is made smaller until it fits the face instead of wrapping
    // out of it.
    qreal size = ResizeUtil::getResizedFontSize(14);
    const auto makeLabel = [&] {
        QVariantMap options {{QStringLiteral("align"), QStringLiteral("center")},
                             {QStringLiteral("width"), width},
                             {QStringLiteral("size"), size}};
        return Style::field(text, Style::FIELD_BODY, &options);
    };
    label = makeLabel();
    while (label->height() > height && size > MIN_LABEL_SIZE) {
        delete label;
        size = std::max(MIN_LABEL_SIZE, size * 0.9);
        label = makeLabel();
    }
    label->setY((height - label->height()) / 2);
    addChild(label);

    setFilters({Filter::glow(0xFFFFFF, 0.8, 2, 2, 2, 5)});
    connect(this, &View::touchOver, this, [this] { setLit(true); });
    connect(this, &View::touchOut, this, [this] { setLit(false); });
}

void GradientButton::setLit(bool lit)
{
    m_defaultGradient->setVisible(!lit);
    m_activeGradient->setVisible(lit);
}
