/*
 * Repaints a bar's shape from scratch, the gradient first and the light line over it.
 */
#include "display/BarFill.h"

#include "platform/Shape.h"
#include "utils/ResizeUtil.h"

namespace BarFill {

void paint(Shape *shape, qreal height, quint32 topColor, qreal edgeAlpha)
{
    const qreal width = ResizeUtil::getScreenWidth();
    shape->setVisible(true);
    shape->clear();
    shape->drawRect(
        QRectF(0, 0, width, height),
        Shape::linearGradient(QPointF(0, 0), QPointF(0, height),
                              {{0, Shape::color(topColor)}, {1, Shape::color(0x000000)}}));
    // At least 1 high, so the line does not thin out on a screen where 0.6 scales to less.
    shape->drawRect(QRectF(0, 0, width, qMax<qreal>(1, ResizeUtil::getResizedHeightDimension(0.6))),
                    Shape::color(0xFFFFFF, edgeAlpha));
}

} // namespace BarFill
