#include "platform/DevicePicture.h"

#include <QPaintDevice>
#include <QtMath>

#include <cmath>

namespace {

// Larger copies than this are not worth their memory; such pictures are drawn directly.
constexpr qreal MAX_COPY_PIXELS = 2048.0 * 2048.0;

bool integral(qreal value)
{
    return qFuzzyIsNull(value - std::round(value));
}

QPointF fractionOf(const QPointF &point)
{
    return {point.x() - std::floor(point.x()), point.y() - std::floor(point.y())};
}

// Where the picture's own pixels land on the device.
QTransform pixelsOf(const QTransform &world, const QRectF &box, const QImage &image)
{
    return QTransform(box.width() / image.width(), 0, 0, box.height() / image.height(), box.x(),
                      box.y())
        * world;
}

// One picture pixel per device pixel: the engine picks the same pixels a blit does, unless it
// smooths a picture scaled to that size at a fractional offset.
bool blits(const QTransform &world, const QTransform &pixels, const QRectF &box,
           const QImage &image, bool smooth)
{
    if (pixels.type() > QTransform::TxTranslate)
        return false;
    const bool throughScale
        = world.type() > QTransform::TxTranslate || box.size() != QSizeF(image.size());
    return !smooth || !throughScale || (integral(pixels.dx()) && integral(pixels.dy()));
}

// Whether a copy at the device scale may stand for the picture.
bool copyable(const QTransform &pixels, const QRectF &device)
{
    return pixels.type() <= QTransform::TxScale && pixels.m11() > 0 && pixels.m22() > 0
        && device.width() * device.height() <= MAX_COPY_PIXELS;
}

} // namespace

DevicePicture::Drawn DevicePicture::draw(QPainter *painter, const QRectF &box, const QImage &image,
                                         bool smooth, bool approximate)
{
    // Device pixels, the screen's pixel ratio included.
    const QTransform world = painter->deviceTransform();
    const QTransform pixels = pixelsOf(world, box, image);
    if (blits(world, pixels, box, image, smooth)) {
        clear();
        blit(painter, QPointF(pixels.dx(), pixels.dy()), image);
        return Drawn::Blitted;
    }
    const QRectF device = pixels.mapRect(QRectF(image.rect()));
    const bool canCopy = copyable(pixels, device);
    const QPointF offset = fractionOf(device.topLeft());
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    const bool moving = offset != m_lastOffset;
    m_lastOffset = offset;
    const bool sameLook = m_source == image.cacheKey() && m_scaleX == pixels.m11()
        && m_scaleY == pixels.m22() && m_smooth == smooth && m_antialiased == antialiased;
    const bool fits = !m_copy.isNull() && sameLook && offset == m_offset;
    const bool rounded = !m_copy.isNull() && sameLook && approximate && moving;
    if (!canCopy || (!fits && !rounded)) {
        clear();
        if (canCopy) {
            m_pending = image;
            m_world = world;
            m_box = box;
            m_source = image.cacheKey();
            m_scaleX = pixels.m11();
            m_scaleY = pixels.m22();
            m_smooth = smooth;
            m_antialiased = antialiased;
        }
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter->drawImage(box, image);
        return canCopy ? Drawn::Directly : Drawn::Blitted;
    }
    // The copy keeps a pixel of margin around the picture for edges the engine rounds outwards.
    const QPointF at(std::round(device.left() - m_offset.x()) - 1,
                     std::round(device.top() - m_offset.y()) - 1);
    blit(painter, at, m_copy);
    return rounded && !fits ? Drawn::Rounded : Drawn::Blitted;
}

void DevicePicture::prepare()
{
    if (m_pending.isNull())
        return;
    render(m_world, m_box, m_pending);
    m_pending = QImage();
}

void DevicePicture::prepareFor(const QTransform &world, const QRectF &box, const QImage &image,
                               bool smooth, bool antialiased)
{
    if (image.isNull() || box.isEmpty())
        return;
    const QTransform pixels = pixelsOf(world, box, image);
    const QRectF device = pixels.mapRect(QRectF(image.rect()));
    if (blits(world, pixels, box, image, smooth) || !copyable(pixels, device))
        return;
    const bool made = !m_copy.isNull() && m_source == image.cacheKey() && m_scaleX == pixels.m11()
        && m_scaleY == pixels.m22() && m_smooth == smooth && m_antialiased == antialiased
        && fractionOf(device.topLeft()) == m_offset;
    if (made)
        return;
    clear();
    m_source = image.cacheKey();
    m_scaleX = pixels.m11();
    m_scaleY = pixels.m22();
    m_smooth = smooth;
    m_antialiased = antialiased;
    render(world, box, image);
    m_lastOffset = m_offset;
}

void DevicePicture::clear()
{
    m_copy = QImage();
    m_pending = QImage();
    m_source = 0;
}

void DevicePicture::render(const QTransform &world, const QRectF &box, const QImage &image)
{
    const QTransform pixels = pixelsOf(world, box, image);
    const QRectF device = pixels.mapRect(QRectF(image.rect()));
    const QPointF origin(std::floor(device.left()) - 1, std::floor(device.top()) - 1);
    m_offset = fractionOf(device.topLeft());
    m_copy = QImage(qCeil(device.right() - origin.x()) + 1, qCeil(device.bottom() - origin.y()) + 1,
                    QImage::Format_ARGB32_Premultiplied);
    m_copy.fill(Qt::transparent);
    QPainter painter(&m_copy);
    painter.setRenderHint(QPainter::Antialiasing, m_antialiased);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    // Shifted by whole pixels only, so the engine samples exactly as it would on the device.
    painter.setWorldTransform(world * QTransform::fromTranslate(-origin.x(), -origin.y()));
    painter.drawImage(box, image);
}

void DevicePicture::blit(QPainter *painter, const QPointF &at, const QImage &image)
{
    // Unscaled, smoothing changes no pixel but sends the draw down the engine's slow path.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // One image pixel per device pixel on a dense screen too.
    const qreal ratio = painter->device()->devicePixelRatio();
    painter->setWorldTransform(QTransform::fromTranslate(at.x() / ratio, at.y() / ratio));
    QImage pixels = image;
    pixels.setDevicePixelRatio(ratio);
    painter->drawImage(QPointF(0, 0), pixels);
}
