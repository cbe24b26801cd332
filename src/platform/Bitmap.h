#pragma once

#include "platform/DevicePicture.h"
#include "platform/View.h"

#include <QImage>

#include <memory>

class BitmapSource;

// Shows a picture at its natural size from its own origin, or stretched into a draw box.
class Bitmap : public View
{
    Q_OBJECT
    // 1 shows the picture's own colours; 2 brightens it towards white, 0 darkens it to black.
    Q_PROPERTY(qreal exposure READ exposure WRITE setExposure)

public:
    explicit Bitmap(QImage image = {}, View *parent = nullptr);

    void setImage(const QImage &image);
    // The picture from its file's bytes, its pixels decoded once it comes into view (or is
    // asked for): until then it measures as the picture and holds no pixels. It is decoded no
    // larger than its draw box at the screen's device pixels (at its own size without one).
    void setSource(std::shared_ptr<BitmapSource> source);
    [[nodiscard]] std::shared_ptr<BitmapSource> source() const { return m_source; }
    // Decodes a picture from its bytes that has not been yet.
    [[nodiscard]] QImage image() const;
    void setSmoothing(bool smooth);
    [[nodiscard]] bool smoothing() const { return m_smoothing; }
    void setPixelSnapping(bool snap);
    void setDrawSize(const QSizeF &size);
    [[nodiscard]] QSizeF drawSize() const;
    // Shown only where the mask is opaque; the mask is stretched over the draw box.
    void setAlphaMask(const QImage &mask);
    [[nodiscard]] qreal exposure() const { return m_exposure; }
    void setExposure(qreal exposure);

    // Makes ahead of its first frame on screen what that frame would make of the picture:
    // world maps the view to the window (logical pixels), ratio is the window's pixel ratio.
    // Nothing for a picture whose bytes are not decoded yet.
    void prepareToShow(const QTransform &world, qreal ratio, bool antialiased);

    // The view's current look on a transparent background, in its own coordinates (its own
    // position and scale are not applied): as large as bounds(), whose top left lands at the
    // picture's origin, in device pixels (the image carries the screen's pixel ratio). Hidden
    // children are left out; the view itself is drawn even if hidden.
    [[nodiscard]] static QImage capture(View *view);

protected:
    void paintContent(QPainter *painter) override;
    QRectF contentBounds() const override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void invalidate();
    void askForSize();
    // Starts the source's decode once this turn of the event loop is done.
    void prefetchSoon();
    [[nodiscard]] bool hasPicture() const { return !m_image.isNull() || m_source; }
    const QImage &pixels() const;
    const QImage &composed() const;
    [[nodiscard]] bool smoothFor(const QImage &picture, const QTransform &device) const;
    [[nodiscard]] QTransform snapped(const QTransform &world, qreal ratio) const;
    void afterFrame(bool repaint);

    std::shared_ptr<BitmapSource> m_source; // the bytes m_image is decoded from when needed
    mutable QImage m_image;
    QImage m_mask;
    QSizeF m_drawSize;
    qreal m_exposure = 1;
    bool m_smoothing = false;
    bool m_pixelSnapping = false;
    mutable QImage m_composed; // picture with mask and exposure applied, in a format drawn fast
    mutable bool m_dirty = true;
    DevicePicture m_shown; // the look at the scale it was last shown at
    bool m_afterFrameQueued = false;
    bool m_repaintAfterFrame = false;
};
