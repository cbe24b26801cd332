/*
 * Draws the whole button once, in the constructor: a clear pad first, then a gradient triangle
 * with its filters. Widths and horizontal positions follow art.aspect, while heights do not.
 */
#include "ui/PlayButton.h"

#include "platform/Shape.h"

#include <QPainterPathStroker>

PlayButton::PlayButton(const ArtPlacement &art, View *parent) : View(parent), m_picture(new Shape)
{
    setAccessibleRole(QAccessible::Button);
    setTouchTarget(true);
    setMouseChildren(false);

    const qreal padWidth = PAD_WIDTH * art.aspect;
    auto *pad = new Shape(this);
    pad->drawRect(QRectF(0, art.top, padWidth, BarButtonArt::HEIGHT), Shape::color(0, 0));

    // The symbol is centred on the pad; the picture itself sits 2 right and 2 down.
    const qreal w = SYMBOL_WIDTH * art.aspect;
    // With an aspect of 1 this is (30 - 17) / 2 = 6.5.
    const qreal left = (padWidth - w) / 2;
    const qreal top = art.top + (BarButtonArt::HEIGHT - SYMBOL_HEIGHT) / 2;
    QPainterPath triangle;
    triangle.moveTo(left, top);
    triangle.lineTo(left + w, top + SYMBOL_HEIGHT / 2);
    triangle.lineTo(left, top + SYMBOL_HEIGHT);
    triangle.closeSubpath();
    // Softly rounded corners.
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    stroker.setJoinStyle(Qt::RoundJoin);
    // A stroke 2 wide reaches 1 beyond the triangle's edges and rounds its corners. United with
    // the triangle it becomes one filled shape, about 19 by 22 at most, that a single gradient can
    // cover.
    const QPainterPath symbol = stroker.createStroke(triangle).united(triangle).simplified();
    m_picture->drawPath(
        symbol,
        Shape::linearGradient(QPointF(0, top), QPointF(0, top + SYMBOL_HEIGHT),
                              {{0, Shape::color(0xF4F4F4)}, {1, Shape::color(0xB4B4B4)}}));
    m_picture->setPos(2, 2);
    addChild(m_picture);
    m_picture->setFilters({Filter::bevel(3, 90, 0xFFFFFF, 1, 0x000000, 1, 3, 9, 0.81, 3,
                                         Filter::Placement::Inner, false),
                           Filter::dropShadow(2, 90, 0xFFFFFF, 1, 2, 1, 0.5, 1, false, false)});
}
