#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QTransform>

// Draws a picture into a box through the painter's transform (in device pixels, the screen's
// pixel ratio included) with the pixels
// QPainter::drawImage gives, but as an untransformed blit where it can: the raster engine's
// scaled and smoothed image paths are several times slower than a blit and hand each large
// draw to worker threads the frame then waits for. A scaled picture is drawn directly the
// first time; prepare() then makes a copy of it at the device scale, which later frames blit.
class DevicePicture
{
public:
    enum class Drawn {
        Blitted, // unscaled, or from the copy
        Directly, // no copy fits yet: prepare() makes one
        Rounded, // from a copy made at another sub-pixel offset: repaint once it is still
    };
    // With approximate, a picture moving between sub-pixel offsets is drawn from its copy
    // rounded to the nearest pixel instead of being drawn anew each frame.
    Drawn draw(QPainter *painter, const QRectF &box, const QImage &image, bool smooth,
               bool approximate = false);
    // Makes the copy for the picture last drawn directly, where it was drawn; best called
    // after the frame, so that the frame does not wait for it.
    void prepare();
    // Makes the copy a draw through world (device pixels) would make, before that draw: a
    // picture about to come on screen is then blitted from its first frame.
    void prepareFor(const QTransform &world, const QRectF &box, const QImage &image, bool smooth,
                    bool antialiased);
    // Lets the copy and the picture go.
    void clear();

private:
    void render(const QTransform &world, const QRectF &box, const QImage &image);
    static void blit(QPainter *painter, const QPointF &at, const QImage &image);

    QImage m_copy; // the picture at the device scale, transparent around it
    QImage m_pending; // the picture drawn directly, until prepare() copies it
    QTransform m_world; // ... and where it was drawn
    QRectF m_box;
    qint64 m_source = 0; // cache key of the picture last drawn, 0 for none
    qreal m_scaleX = 0;
    qreal m_scaleY = 0;
    bool m_smooth = false;
    bool m_antialiased = false;
    QPointF m_offset; // sub-pixel offset of the picture in the copy
    QPointF m_lastOffset; // ... and the one of the last draw
};
