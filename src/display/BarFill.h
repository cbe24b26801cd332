#pragma once

#include <QtGlobal>

class Shape;

namespace BarFill {

// Paints a bar across the screen: a vertical gradient from top to black, with a fine light
// line along its top edge.
void paint(Shape *shape, qreal height, quint32 topColor, qreal edgeAlpha);

} // namespace BarFill
