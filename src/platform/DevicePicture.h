#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>

// Draws a picture into a box through the painter's transform with the pixels
// QPainter::drawImage gives, but as an untransformed copy where it can: the raster engine's
// scaled and smoothed image paths are several times slower than a blit and hand each large
// draw to worker threads the frame then waits for. A scaled picture is drawn once into a copy
// at the device scale, which later frames blit.
class DevicePicture
{
public:
    // With approximate, a picture that moves between sub-pixel offsets is drawn from its copy
    // rounded to the nearest pixel instead of being drawn anew each frame; true is returned
    // then, and the caller repaints once it is still, which draws it exactly again.
    bool draw(QPainter *painter, const QRectF &box, const QImage &image, bool smooth,
              bool approximate = false);
    // Lets the copy go; the next draw makes a new one if it needs it.
    void clear() { m_copy = QImage(); }
    [[nodiscard]] bool hasCopy() const { return !m_copy.isNull(); }

private:
    void render(const QTransform &world, const QRectF &box, const QImage &image,
                const QRectF &device);
    static void blit(QPainter *painter, const QPointF &at, const QImage &image);

    QImage m_copy; // the picture at the device scale, transparent around it
    qint64 m_source = 0; // cache key of the picture the copy was made from
    qreal m_scaleX = 0;
    qreal m_scaleY = 0;
    bool m_smooth = false;
    bool m_antialiased = false;
    QPointF m_offset; // sub-pixel offset of the picture in the copy
    QPointF m_lastOffset; // ... and the one of the last draw
};
