#pragma once

#include "platform/View.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

// Vector drawing from the view's own origin. Each call adds one figure on top of the others;
// a figure drawn fully transparent still counts for size and touches.
class Shape : public View
{
    Q_OBJECT

public:
    explicit Shape(View *parent = nullptr);

    void drawRect(const QRectF &rect, const QBrush &fill);
    void drawRoundRect(const QRectF &rect, qreal ellipseWidth, qreal ellipseHeight,
                       const QBrush &fill);
    void drawCircle(const QPointF &centre, qreal radius, const QBrush &fill);
    void drawEllipse(const QRectF &rect, const QBrush &fill);
    void drawPolygon(const QPolygonF &polygon, const QBrush &fill);
    void drawPath(const QPainterPath &path, const QBrush &fill);
    void drawLine(const QPointF &from, const QPointF &to, const QColor &color, qreal width = 1);
    void clear();

    // 0xRRGGBB with an alpha of 0-1, the way colours travel through the system.
    [[nodiscard]] static QColor color(quint32 rgb, qreal alpha = 1);
    // A linear gradient along the line from start to end; stops are positions 0-1 with colours.
    [[nodiscard]] static QBrush linearGradient(const QPointF &start, const QPointF &end,
                                               const QList<QPair<qreal, QColor>> &stops);

    [[nodiscard]] bool hitsContent(const QPointF &point) const override;

protected:
    void paintContent(QPainter *painter) override;
    QRectF contentBounds() const override;

private:
    struct Figure
    {
        QPainterPath path;
        QBrush fill;
        QPen pen = Qt::NoPen;
    };
    void add(Figure figure);

    QList<Figure> m_figures;
    QRectF m_bounds;
};
