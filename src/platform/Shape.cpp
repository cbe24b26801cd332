/*
 * Keeps a list of figures, each a path with a fill and a pen, and paints them in the order they
 * were added. The draw methods only build a path and hand it to add(), which extends m_bounds and
 * asks for a repaint. Painting and hit tests read the same list, and the view's size comes from
 * m_bounds, so a new kind of figure should go through add() too.
 */
#include "platform/Shape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

Shape::Shape(View *parent) : View(parent) { }

QColor Shape::color(quint32 rgb, qreal alpha)
{
    // The mask drops anything above the 24 colour bits: 0x80ff0000 with an alpha of 0.5 is
    // half-transparent red, the 0x80 being ignored.
    QColor c = QColor::fromRgb(QRgb(rgb & 0xffffff));
    c.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return c;
}

QBrush Shape::linearGradient(const QPointF &start, const QPointF &end,
                             const QList<QPair<qreal, QColor>> &stops)
{
    QLinearGradient gradient(start, end);
    for (const auto &[position, c] : stops)
        gradient.setColorAt(qBound(0.0, position, 1.0), c);
    return gradient;
}

void Shape::drawRect(const QRectF &rect, const QBrush &fill)
{
    QPainterPath path;
    path.addRect(rect);
    add({path, fill});
}

void Shape::drawRoundRect(const QRectF &rect, qreal ellipseWidth, qreal ellipseHeight,
                          const QBrush &fill)
{
    QPainterPath path;
    // The parameters are full corner diameters while Qt takes radii, so an ellipse width of 20
    // rounds by 10.
    path.addRoundedRect(rect, ellipseWidth / 2, ellipseHeight / 2);
    add({path, fill});
}

void Shape::drawCircle(const QPointF &centre, qreal radius, const QBrush &fill)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    add({path, fill});
}

void Shape::drawEllipse(const QRectF &rect, const QBrush &fill)
{
    QPainterPath path;
    path.addEllipse(rect);
    add({path, fill});
}

void Shape::drawPolygon(const QPolygonF &polygon, const QBrush &fill)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    add({path, fill});
}

void Shape::drawPath(const QPainterPath &path, const QBrush &fill)
{
    add({path, fill});
}

void Shape::drawLine(const QPointF &from, const QPointF &to, const QColor &color, qreal width)
{
    QPainterPath path(from);
    path.lineTo(to);
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    add({path, Qt::NoBrush, pen});
}

void Shape::clear()
{
    contentGeometryChanging();
    m_figures.clear();
    m_bounds = {};
    update();
}

void Shape::add(Figure figure)
{
    // Called while contentBounds() still returns the old area; m_bounds changes only afterwards.
    contentGeometryChanging();
    QRectF rect = figure.path.boundingRect();
    if (figure.pen.style() != Qt::NoPen) {
        // Half of a stroke lies on each side of its path. A line from (0, 0) to (10, 0) of width 4
        // gets bounds from (-2, -2) to (12, 2), which also covers the round caps.
        const qreal half = figure.pen.widthF() / 2;
        rect.adjust(-half, -half, half, half);
    }
    m_bounds = m_figures.isEmpty() ? rect : m_bounds.united(rect);
    m_figures.append(std::move(figure));
    update();
}

bool Shape::hitsContent(const QPointF &point) const
{
    // A cheap rejection before the exact path tests.
    if (!m_bounds.contains(point))
        return false;
    for (const Figure &f : m_figures) {
        if (f.pen.style() == Qt::NoPen) {
            if (f.path.contains(point))
                return true;
            continue;
        }
        // A bare line encloses no area, so its stroke is turned into an outline first; a touch
        // within half the pen width of the line then hits.
        QPainterPathStroker stroker(f.pen);
        if (stroker.createStroke(f.path).contains(point))
            return true;
    }
    return false;
}

void Shape::paintContent(QPainter *painter)
{
    for (const Figure &f : m_figures) {
        painter->setPen(f.pen);
        painter->setBrush(f.fill);
        painter->drawPath(f.path);
    }
}

QRectF Shape::contentBounds() const
{
    return m_bounds;
}
