/*
 * Draws filters onto a picture in software. The picture passes through them in turn, so a later
 * filter takes an earlier one's shadow for part of the drawing. For each, the alpha is lifted into
 * a float Plane, blurred and shifted, weighted by edge(), coloured by layer() and merged with the
 * picture by compose(). Nothing grows on the way: the caller must leave margin() pixels of empty
 * room around the drawing first, or outer looks are cut off at the picture's edge.
 */
#include "platform/FilterRenderer.h"

#include <QPainter>
#include <QtMath>

#include <vector>

namespace {

// One alpha value 0-1 per pixel.
struct Plane
{
    int w = 0;
    int h = 0;
    std::vector<float> a;
    float outside = 0; // the value beyond the picture's edges

    Plane(int width, int height) : w(width), h(height), a(size_t(width) * size_t(height), 0.f) { }
    [[nodiscard]] float at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= w || y >= h ? outside : a[size_t(y) * size_t(w) + size_t(x)];
    }
    float &ref(int x, int y) { return a[size_t(y) * size_t(w) + size_t(x)]; }
};

Plane alphaOf(const QImage &image)
{
    Plane p(image.width(), image.height());
    for (int y = 0; y < p.h; ++y) {
        // Reading pixels as QRgb needs a 32-bit format with alpha; apply() converts to one before
        // the first filter.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < p.w; ++x)
            p.ref(x, y) = float(qAlpha(line[x])) / 255.f;
    }
    return p;
}

// The plane's content moved by (dx, dy).
Plane shifted(const Plane &p, qreal dx, qreal dy)
{
    // Whole pixels only: distance 4 at 45 degrees gives 2.83 each way and moves the content by 3.
    // Pixels uncovered by the move take the outside value.
    const int ix = qRound(dx);
    const int iy = qRound(dy);
    Plane out(p.w, p.h);
    out.outside = p.outside;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            out.ref(x, y) = p.at(x - ix, y - iy);
    return out;
}

// Averages each row or column over 2 * radius + 1 pixels with a running sum, so the cost does not
// grow with the radius.
void boxPass(Plane &p, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int length = horizontal ? p.w : p.h;
    const int lines = horizontal ? p.h : p.w;
    const float norm = 1.f / float(2 * radius + 1);
    // The line is copied first because the results overwrite the plane, while the window still
    // needs the old values behind it.
    std::vector<float> src(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i)
            src[size_t(i)] = horizontal ? p.at(i, line) : p.at(line, i);
        const auto value = [&](int i) { return i >= 0 && i < length ? src[size_t(i)] : p.outside; };
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += value(i);
        for (int i = 0; i < length; ++i) {
            (horizontal ? p.ref(i, line) : p.ref(line, i)) = sum * norm;
            // Slides the window on by one: with radius 1 at i = 0 the sum covers -1 to 1, then
            // gains pixel 2 and loses pixel -1. Positions off the line count as the outside value.
            sum += value(i + radius + 1) - value(i - radius);
        }
    }
}

// Box blur over blurX x blurY pixels, repeated quality times (at most 3, like a Gaussian).
Plane blurred(Plane p, const Filter &f)
{
    const int passes = qBound(1, f.quality, 3);
    // Turns a blur width into a radius: 5 gives 2, a window of 5 pixels; 4 gives 1.5, rounded to
    // 2, so also 5. A blur of 0 or 1 gives 0, which boxPass() skips.
    const int rx = qMax(0, qRound(f.blurX / 2 - 0.5));
    const int ry = qMax(0, qRound(f.blurY / 2 - 0.5));
    for (int i = 0; i < passes; ++i) {
        boxPass(p, rx, true);
        boxPass(p, ry, false);
    }
    return p;
}

// (a - b) * strength, clamped to 0-1, optionally masked by m (or by 1 - m when inverted).
Plane edge(const Plane &a, const Plane &b, qreal strength, const Plane &mask, bool inverted)
{
    Plane out(a.w, a.h);
    // Walks all three planes by one index, so they must be of equal size. With a 0.5, b 0.25 and
    // strength 2 the value is 0.5; an inverted mask of 0.25 leaves 0.375.
    for (size_t i = 0; i < out.a.size(); ++i) {
        const float m = inverted ? 1.f - mask.a[i] : mask.a[i];
        out.a[i] = qBound(0.f, (a.a[i] - b.a[i]) * float(strength), 1.f) * m;
    }
    return out;
}

QImage layer(const Plane &p, quint32 rgb, qreal alpha)
{
    QImage image(p.w, p.h, QImage::Format_ARGB32_Premultiplied);
    const int r = int((rgb >> 16) & 0xff), g = int((rgb >> 8) & 0xff), b = int(rgb & 0xff);
    for (int y = 0; y < p.h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < p.w; ++x) {
            const float k = qBound(0.f, p.at(x, y) * float(alpha), 1.f);
            // Premultiplied pixels need their colour scaled by the coverage too: 0xff0000 at k =
            // 0.5 is stored as red 128, alpha 128.
            line[x] = qRgba(qRound(r * k), qRound(g * k), qRound(b * k), qRound(255 * k));
        }
    }
    return image;
}

// Stacks the under layers, the picture, then the over layers, each list in order with its last on
// top. With knockout the picture's shape is cut out of the under layers instead of being drawn.
QImage compose(const QImage &base, const QList<QImage> &over, const QList<QImage> &under,
               bool knockout)
{
    QImage out(base.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    for (const QImage &image : under)
        painter.drawImage(0, 0, image);
    if (knockout) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(0, 0, base);
        // Back to normal painting, or the over layers would erase as well.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.drawImage(0, 0, base);
    }
    for (const QImage &image : over)
        painter.drawImage(0, 0, image);
    return out;
}

QImage shadowOrGlow(const QImage &current, const Filter &f)
{
    const Plane alpha = alphaOf(current);
    const qreal distance = f.kind == Filter::Kind::Glow ? 0 : f.distance;
    const qreal dx = distance * qCos(qDegreesToRadians(f.angle));
    const qreal dy = distance * qSin(qDegreesToRadians(f.angle));
    if (f.placement == Filter::Placement::Outer) {
        Plane s = blurred(shifted(alpha, dx, dy), f);
        const Plane none(s.w, s.h);
        // Subtracting an empty plane and masking by its inverse, 1 everywhere, leaves just the
        // strength and the clamp.
        const QImage shadow = layer(edge(s, none, f.strength, none, true), f.color, f.alpha);
        return compose(current, {}, {shadow}, f.knockout);
    }
    // The inner shadow falls from the empty space around the drawing, beyond the edges too.
    Plane inverse(alpha.w, alpha.h);
    // shifted() passes this on and the blur reads it, so a drawing that touches the picture's edge
    // still gets its inner shadow there.
    inverse.outside = 1;
    for (size_t i = 0; i < inverse.a.size(); ++i)
        inverse.a[i] = 1.f - alpha.a[i];
    Plane s = blurred(shifted(inverse, dx, dy), f);
    const Plane none(s.w, s.h);
    // Masked by the drawing's own alpha, so the shadow stays inside it.
    const QImage shadow = layer(edge(s, none, f.strength, alpha, false), f.color, f.alpha);
    if (f.knockout)
        return shadow;
    return compose(current, {shadow}, {}, false);
}

QImage bevel(const QImage &current, const Filter &f)
{
    const Plane alpha = alphaOf(current);
    const Plane b = blurred(alpha, f);
    const qreal dx = f.distance * qCos(qDegreesToRadians(f.angle));
    const qreal dy = f.distance * qSin(qDegreesToRadians(f.angle));
    // At angle 0 this copy lies to the right. Inside a shape, b exceeds it near the left edge,
    // which gets the highlight, and exceeds the opposite copy near the right edge, which gets the
    // shadow. Outside, the differences are reversed, so that each colour stays on its side.
    const Plane towards = shifted(b, dx, dy); // moved along the shadow's direction
    const Plane away = shifted(b, -dx, -dy);
    QList<QImage> over, under;
    if (f.placement != Filter::Placement::Outer) {
        over << layer(edge(b, away, f.strength, alpha, false), f.shadowColor, f.shadowAlpha)
             << layer(edge(b, towards, f.strength, alpha, false), f.color, f.alpha);
    }
    if (f.placement != Filter::Placement::Inner) {
        under << layer(edge(towards, b, f.strength, alpha, true), f.shadowColor, f.shadowAlpha)
              << layer(edge(away, b, f.strength, alpha, true), f.color, f.alpha);
    }
    return compose(current, over, under, f.knockout);
}

} // namespace

namespace FilterRenderer {

QImage apply(const QImage &source, const QList<Filter> &filters)
{
    QImage current = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Worked on pixel for pixel: a device pixel ratio would scale the layers as they are put
    // together. The result carries the source's ratio again.
    current.setDevicePixelRatio(1);
    for (const Filter &f : filters)
        current = f.kind == Filter::Kind::Bevel ? bevel(current, f) : shadowOrGlow(current, f);
    current.setDevicePixelRatio(source.devicePixelRatio());
    return current;
}

int margin(const QList<Filter> &filters)
{
    qreal total = 0;
    for (const Filter &f : filters) {
        // Each blur pass reaches about half the blur further out, hence the factor of the same
        // bounded quality as in blurred().
        const qreal blur = qMax(f.blurX, f.blurY) / 2 * qBound(1, f.quality, 3);
        // Summed, not the largest taken, because each filter spreads from the previous one's
        // result. Blur 4, distance 4 and quality 1 need 2 + 4 + 1 = 7 pixels, two such filters 14.
        total += qCeil(blur + f.distance) + 1;
    }
    return int(total);
}

} // namespace FilterRenderer
