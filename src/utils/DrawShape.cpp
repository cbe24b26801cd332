/*
 * Makes simple filled figures by handing plain geometry and a colour from ColorUtils to a Shape.
 * The two rectangle kinds can draw on a canvas the caller already has; the other calls make a new
 * Shape without a parent, which the caller has to place or delete.
 */
#include "utils/DrawShape.h"

#include "platform/Shape.h"
#include "utils/ColorUtils.h"

#include <QPolygonF>

Shape *DrawShape::rect(qreal width, qreal height, quint32 color, qreal alpha)
{
    return rectOn(new Shape, width, height, color, alpha);
}

// Hands back the same canvas, so calls can be chained. It does not call clear(), so a caller that
// redraws a canvas clears it first.
Shape *DrawShape::rectOn(Shape *canvas, qreal width, qreal height, quint32 color, qreal alpha)
{
    canvas->drawRect(QRectF(0, 0, width, height), ColorUtils::toQColor(color, alpha));
    return canvas;
}

Shape *DrawShape::roundRect(qreal width, qreal height, qreal cornerWidth, qreal cornerHeight,
                            quint32 color, qreal alpha)
{
    return roundRectOn(new Shape, width, height, cornerWidth, cornerHeight, color, alpha);
}

Shape *DrawShape::roundRectOn(Shape *canvas, qreal width, qreal height, qreal cornerWidth,
                              qreal cornerHeight, quint32 color, qreal alpha)
{
    canvas->drawRoundRect(QRectF(0, 0, width, height), cornerWidth,
                          cornerHeight < 0 ? cornerWidth : cornerHeight,
                          ColorUtils::toQColor(color, alpha));
    return canvas;
}

Shape *DrawShape::circle(qreal radius, quint32 color, qreal alpha, bool centred)
{
    auto *shape = new Shape;
    // With radius 100 the uncentred circle covers 0 to 200 on both axes.
    const QPointF centre = centred ? QPointF(0, 0) : QPointF(radius, radius);
    shape->drawCircle(centre, radius, ColorUtils::toQColor(color, alpha));
    return shape;
}

Shape *DrawShape::isoscelesTriangle(qreal height, qreal width, quint32 color, qreal alpha)
{
    auto *shape = new Shape;
    shape->drawPolygon(QPolygonF({QPointF(0, 0), QPointF(width, height / 2), QPointF(0, height)}),
                       ColorUtils::toQColor(color, alpha));
    return shape;
}
