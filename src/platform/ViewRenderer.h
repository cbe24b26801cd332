#pragma once

#include <QImage>

class QGraphicsItem;
class QPainter;

// Paints a subtree outside the scene: own drawings, children in stacking order, opacity,
// visibility and filters, the way the stage shows them.
namespace ViewRenderer {

// Paints the item and its subtree with the painter's current transform as the item's own
// coordinates. The item itself is painted even when it is hidden.
void render(QPainter *painter, QGraphicsItem *item);
// The item's look on a transparent background; rect (own coordinates) is the part taken, at
// ratio image pixels per unit (the image carries that device pixel ratio).
[[nodiscard]] QImage grab(QGraphicsItem *item, const QRectF &rect, qreal ratio = 1);

} // namespace ViewRenderer
