#pragma once

#include <QtGlobal>

class Shape;

// Filled figures drawn from the shape's origin. Colours are 0xRRGGBB; a figure drawn with
// alpha 0 is invisible but still gives its holder a size and an area that takes touches.
class DrawShape
{
public:
    static constexpr quint32 DEFAULT_COLOR = 0xCCCCCC;

    [[nodiscard]] static Shape *rect(qreal width, qreal height, quint32 color = DEFAULT_COLOR,
                                     qreal alpha = 1);
    static Shape *rectOn(Shape *canvas, qreal width, qreal height, quint32 color = DEFAULT_COLOR,
                         qreal alpha = 1);
    // A negative corner height means the corner width.
    [[nodiscard]] static Shape *roundRect(qreal width, qreal height, qreal cornerWidth,
                                          qreal cornerHeight = -1, quint32 color = DEFAULT_COLOR,
                                          qreal alpha = 1);
    static Shape *roundRectOn(Shape *canvas, qreal width, qreal height, qreal cornerWidth,
                              qreal cornerHeight = -1, quint32 color = DEFAULT_COLOR,
                              qreal alpha = 1);
    // Centred on (0, 0), or on (radius, radius) so that the circle starts at the origin.
    [[nodiscard]] static Shape *circle(qreal radius = 100, quint32 color = DEFAULT_COLOR,
                                       qreal alpha = 1, bool centred = false);
    // Points right: (0, 0), (width, height / 2), (0, height).
    [[nodiscard]] static Shape *isoscelesTriangle(qreal height, qreal width,
                                                  quint32 color = 0x000000, qreal alpha = 1);
};
