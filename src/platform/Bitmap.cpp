#include "platform/Bitmap.h"

#include "platform/BitmapSource.h"
#include "platform/Device.h"
#include "platform/PictureDecode.h"
#include "platform/ViewRenderer.h"

#include <QPainter>

#include <utility>

Bitmap::Bitmap(QImage image, View *parent) : View(parent), m_image(std::move(image)) { }

void Bitmap::setImage(const QImage &image)
{
    contentGeometryChanging();
    m_source.reset();
    m_image = image;
    invalidate();
}

void Bitmap::setSource(std::shared_ptr<BitmapSource> source)
{
    contentGeometryChanging();
    m_source = std::move(source);
    m_image = QImage();
    invalidate();
    askForSize();
    if (m_source && isVisible())
        prefetchSoon();
}

void Bitmap::prefetchSoon()
{
    // Not at once: the other views of the source made in this turn ask for their sizes first,
    // so that the one decode serves the largest of them.
    QMetaObject::invokeMethod(
        this,
        [source = std::weak_ptr<BitmapSource>(m_source)] {
            if (const std::shared_ptr<BitmapSource> held = source.lock())
                held->prefetch();
        },
        Qt::QueuedConnection);
}

QImage Bitmap::image() const
{
    return pixels();
}

const QImage &Bitmap::pixels() const
{
    if (m_image.isNull() && m_source)
        m_image = m_source->image();
    return m_image;
}

void Bitmap::setSmoothing(bool smooth)
{
    m_smoothing = smooth;
    update();
}

void Bitmap::setPixelSnapping(bool snap)
{
    m_pixelSnapping = snap;
    update();
}

void Bitmap::setDrawSize(const QSizeF &size)
{
    contentGeometryChanging();
    m_drawSize = size;
    askForSize();
    update();
}

void Bitmap::askForSize()
{
    // Decoded no larger than the box it is drawn into, at the screen's device pixels.
    if (!m_source)
        return;
    if (m_drawSize.isValid())
        m_source->want(PictureDecode::devicePixels(m_drawSize), PictureDecode::Fit::Stretch);
    else
        m_source->want({}, PictureDecode::Fit::Natural);
}

QSizeF Bitmap::drawSize() const
{
    if (m_drawSize.isValid())
        return m_drawSize;
    // A picture from bytes measures as their header says, decoded or not; one made at a device
    // pixel ratio measures its logical size.
    return m_source ? QSizeF(m_source->size()) : m_image.deviceIndependentSize();
}

void Bitmap::setAlphaMask(const QImage &mask)
{
    m_mask = mask;
    invalidate();
}

void Bitmap::setExposure(qreal exposure)
{
    if (qFuzzyCompare(exposure, m_exposure))
        return;
    m_exposure = exposure;
    invalidate();
}

void Bitmap::invalidate()
{
    // The old look goes at once, so that a picture let go of is not kept alive by it.
    m_composed = QImage();
    m_dirty = true;
    m_shown.clear();
    update();
}

const QImage &Bitmap::composed() const
{
    if (!m_dirty)
        return m_composed;
    m_dirty = false;
    if (m_mask.isNull() && qFuzzyCompare(m_exposure, 1.0)) {
        m_composed = PictureDecode::drawable(pixels());
        return m_composed;
    }
    QImage out = pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!qFuzzyCompare(m_exposure, 1.0)) {
        // Towards white above 1, towards black below; alpha stays.
        const qreal e = qBound(0.0, m_exposure, 2.0);
        for (int y = 0; y < out.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                const int a = qAlpha(line[x]);
                const auto channel
                    = [&](int c) { return e > 1 ? qRound(c + (a - c) * (e - 1)) : qRound(c * e); };
                line[x] = qRgba(channel(qRed(line[x])), channel(qGreen(line[x])),
                                channel(qBlue(line[x])), a);
            }
        }
    }
    if (!m_mask.isNull()) {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // Over the whole picture, in its logical size when it is made at a device pixel ratio.
        painter.drawImage(QRectF(QPointF(0, 0), out.deviceIndependentSize()), m_mask);
    }
    m_composed = out;
    return m_composed;
}

bool Bitmap::smoothFor(const QImage &picture, const QTransform &device) const
{
    // A source serves every view of its picture at the largest size one asked for; sampled
    // without smoothing, a smaller view of it would lose whole strokes.
    const QRectF shown = device.mapRect(contentBounds());
    const bool shrunk
        = picture.width() > shown.width() * 1.01 || picture.height() > shown.height() * 1.01;
    return m_smoothing || shrunk;
}

QTransform Bitmap::snapped(const QTransform &world, qreal ratio) const
{
    if (!m_pixelSnapping)
        return world;
    // To whole device pixels, which on a dense screen are fractions of a logical one.
    QTransform t = world;
    t.setMatrix(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(),
                qRound(t.dx() * ratio) / ratio, qRound(t.dy() * ratio) / ratio, t.m33());
    return t;
}

void Bitmap::paintContent(QPainter *painter)
{
    if (pixels().isNull())
        return;
    const QImage &picture = composed();
    const bool smooth = smoothFor(picture, painter->deviceTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (m_pixelSnapping)
        painter->setWorldTransform(
            snapped(painter->worldTransform(), painter->device()->devicePixelRatio()));
    // On screen the next frame follows at once; a picture taken of the view is drawn exactly.
    const bool onScreen = painter->device()->devType() == QInternal::Widget;
    const DevicePicture::Drawn drawn
        = m_shown.draw(painter, contentBounds(), picture, smooth, onScreen);
    if (onScreen && drawn != DevicePicture::Drawn::Blitted)
        afterFrame(drawn == DevicePicture::Drawn::Rounded);
}

void Bitmap::prepareToShow(const QTransform &world, qreal ratio, bool antialiased)
{
    // Only a picture already decoded: the decode itself belongs on a worker.
    if (m_image.isNull() && !(m_source && m_source->isDecoded()))
        return;
    const QImage &picture = composed();
    const QTransform device = snapped(world, ratio) * QTransform::fromScale(ratio, ratio);
    m_shown.prepareFor(device, contentBounds(), picture, smoothFor(picture, device), antialiased);
}

void Bitmap::afterFrame(bool repaint)
{
    m_repaintAfterFrame = m_repaintAfterFrame || repaint;
    if (m_afterFrameQueued)
        return;
    m_afterFrameQueued = true;
    // The copy at the shown scale is made once the frame is out; a picture drawn rounded while
    // it moved is drawn exactly by the repaint once it is still.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_afterFrameQueued = false;
            m_shown.prepare();
            if (std::exchange(m_repaintAfterFrame, false))
                update();
        },
        Qt::QueuedConnection);
}

QVariant Bitmap::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A picture out of sight keeps no copy at its shown scale; one coming into view is decoded
    // beside what happens until its first draw.
    if ((change == ItemVisibleHasChanged && !value.toBool()) || change == ItemSceneHasChanged)
        m_shown.clear();
    if (change == ItemVisibleHasChanged && value.toBool() && m_source && m_image.isNull())
        prefetchSoon();
    return View::itemChange(change, value);
}

QRectF Bitmap::contentBounds() const
{
    if (!hasPicture())
        return {};
    return {QPointF(0, 0), drawSize()};
}

QImage Bitmap::capture(View *view)
{
    if (!view)
        return {};
    // At the screen's density, so that a reflection or an icon made from the look stays sharp.
    return ViewRenderer::grab(view, view->bounds(), Device::pixelRatio());
}
