#include "utils/LibBitmap.h"

#include "platform/Device.h"
#include "utils/RasterFile.h"

#include <QCache>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcLibBitmap, "velmora.libbitmap", QtInfoMsg)

static void initBuiltinResources()
{
    // The pictures live in the core static library; the linker drops an unreferenced resource.
    Q_INIT_RESOURCE(resources);
}

namespace {

// The map owns the renderer, so callers must not delete the pointer. A failed picture is not
// remembered: the next request tries and warns again.
QSvgRenderer *renderer(const QString &path)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(path);
    if (it == renderers.end()) {
        auto svg = std::make_shared<QSvgRenderer>(path);
        if (!svg->isValid()) {
            qCWarning(lcLibBitmap) << "unreadable built-in picture" << path;
            return nullptr;
        }
        it = renderers.insert(path, svg);
    }
    return it->get();
}

// Rendered images by name and size; list rows ask for the same small pictures over and over.
QCache<QString, QImage> &imageCache()
{
    // The limit counts bytes, because image() gives each entry its byte size as cost.
    static QCache<QString, QImage> cache(8 * 1024 * 1024);
    return cache;
}

} // namespace

LibBitmap::LibBitmap(const QString &name, View *parent) : LibBitmap(name, 1.0, parent) { }

LibBitmap::LibBitmap(const QString &name, qreal shownScale, View *parent)
    : Bitmap({}, parent), m_name(name), m_natural(naturalSize(name))
{
    setPixelSnapping(true);
    const qreal devicePixels = shownScale * Device::pixelRatio();
    renderFor(usableScale({devicePixels, devicePixels}));
}

LibBitmap::LibBitmap(const QString &name, qreal shownScale, const QString &rasterFile, View *parent)
    : LibBitmap(name, loadRaster(name, shownScale * Device::pixelRatio(), rasterFile), parent)
{
}

LibBitmap::LibBitmap(const QString &name, const Raster &raster, View *parent)
    : Bitmap({}, parent), m_name(name)
{
    setPixelSnapping(true);
    // Without a raster the view still takes the drawing's natural size if there is one, but
    // renders nothing here.
    if (raster.picture.image.isNull()) {
        m_natural = naturalSize(name);
        return;
    }
    m_natural = raster.picture.natural;
    m_renderScale = raster.picture.renderScale;
    m_fromRasterFile = raster.fromFile;
    setImage(raster.picture.image);
    setDrawSize(m_natural);
}

LibBitmap::Raster LibBitmap::loadRaster(const QString &name, qreal shownScale,
                                        const QString &rasterFile)
{
    QFile drawing(resourcePath(name));
    if (!drawing.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibBitmap) << "no built-in picture named" << name;
        return {};
    }
    const QByteArray svg = drawing.readAll();
    // The drawing itself, not its name: a changed picture renders again.
    const QByteArray key = svg + '@' + QByteArray::number(shownScale, 'g', 17);
    Raster raster;
    raster.picture = RasterFile::read(rasterFile, key);
    if (!raster.picture.image.isNull() && !raster.picture.natural.isEmpty()) {
        raster.fromFile = true;
        return raster;
    }
    // A renderer of its own, not the shared ones: this may run on any thread.
    QSvgRenderer renderer(svg);
    const QSizeF natural = renderer.isValid() ? renderer.viewBoxF().size() : QSizeF();
    if (natural.isEmpty())
        return {};
    const QSizeF scale = usableScale(natural, {shownScale, shownScale});
    raster.picture = {render(renderer, pixelsFor(natural, scale)), natural, scale};
    // Kept on another worker: the caller shows the picture now, and its flush to a busy disk
    // may take long.
    QThreadPool::globalInstance()->start([rasterFile, key, picture = raster.picture] {
        if (!RasterFile::write(rasterFile, key, picture))
            qCWarning(lcLibBitmap) << "could not keep the rendered picture in" << rasterFile;
    });
    return raster;
}

void LibBitmap::setSmoothing(bool smooth)
{
    // The owner's wish is kept apart from the smoothing in force, so that it comes back once the
    // picture is no longer too dense.
    m_smoothingWanted = smooth;
    applySmoothing();
}

void LibBitmap::applySmoothing()
{
    // A picture denser than the pixels it lands on needs filtering, or it breaks up.
    const bool smooth = m_smoothingWanted || m_denserThanShown;
    if (smooth != smoothing())
        Bitmap::setSmoothing(smooth);
}

QSizeF LibBitmap::usableScale(QSizeF natural, QSizeF scale)
{
    // Very large scales would make huge images for little gain.
    constexpr qreal maxSide = 4096;
    // A 100 x 50 picture has a limit of 40.96, so a scale of 50 gives 4096 x 2048 pixels. The 1.0
    // keeps an empty size from dividing by zero.
    const qreal limit = maxSide / std::max({natural.width(), natural.height(), 1.0});
    return {std::clamp(scale.width(), 0.05, limit), std::clamp(scale.height(), 0.05, limit)};
}

QSizeF LibBitmap::usableScale(QSizeF scale) const
{
    return usableScale(m_natural, scale);
}

QSize LibBitmap::pixelsFor(QSizeF natural, QSizeF scale)
{
    // At least one pixel each way: a side of 5 at scale 0.05 is 0.25, which would round to an
    // empty image.
    return {qMax(1, qRound(natural.width() * scale.width())),
            qMax(1, qRound(natural.height() * scale.height()))};
}

QImage LibBitmap::render(QSvgRenderer &svg, QSize size)
{
    QImage rendered(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing need not cover them all.
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return rendered;
}

void LibBitmap::renderFor(QSizeF scale)
{
    if (m_natural.isEmpty())
        return;
    m_renderScale = scale;
    setImage(image(m_name, pixelsFor(m_natural, scale)));
    // The drawn size stays the natural one whatever the pixel count, so a new rendering changes
    // sharpness and not layout.
    setDrawSize(m_natural);
}

static bool sameScale(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) <= 0.01 * b.width()
        && std::abs(a.height() - b.height()) <= 0.01 * b.height();
}

void LibBitmap::paintContent(QPainter *painter)
{
    // Device pixels: on a dense screen the drawing is rendered for its pixels, not its layout.
    const QTransform t = painter->deviceTransform();
    const QSizeF shown = usableScale({std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())});
    m_seenMax = m_seenMax.isValid() ? m_seenMax.expandedTo(shown) : shown;
    m_seenMin = m_seenMin.isValid() ? m_seenMin.boundedTo(shown) : shown;
    if (!m_updateQueued && !sameScale(shown, m_renderScale)) {
        // Not while painting: a new picture changes the geometry the scene is drawing.
        m_updateQueued = true;
        QMetaObject::invokeMethod(this, &LibBitmap::followShownScale, Qt::QueuedConnection);
    }
    Bitmap::paintContent(painter);
}

void LibBitmap::followShownScale()
{
    // Render for the largest scale painted since the last look, so that a picture painted at
    // two scales in one frame settles instead of switching back and forth.
    m_updateQueued = false;
    const QSizeF wanted = m_seenMax;
    const QSizeF smallest = m_seenMin;
    // Starts a new range. Otherwise the largest scale ever seen would stay, and the picture could
    // not become smaller again.
    m_seenMax = m_seenMin = QSizeF();
    if (!wanted.isValid())
        return;
    if (!sameScale(wanted, m_renderScale))
        renderFor(wanted);
    // Painted at scales 1 and 2, the picture is rendered for 2 and is too dense for the paint at
    // 1, so smoothing goes on. The one percent tolerance keeps near matches unsmoothed.
    m_denserThanShown = !sameScale(smallest, m_renderScale)
        && (smallest.width() < m_renderScale.width() || smallest.height() < m_renderScale.height());
    applySmoothing();
}

QString LibBitmap::resourcePath(const QString &name)
{
    // A function static runs the registration once, before the first path is looked up.
    static const bool initialised = (initBuiltinResources(), true);
    Q_UNUSED(initialised);

    QString base = name;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    // Only letters, digits and underscores pass, so a name cannot contain a separator or a dot and
    // always means a file directly in the built-in folder.
    const bool plain = !base.isEmpty() && std::all_of(base.cbegin(), base.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_');
    });
    if (!plain)
        return {};
    const QString path = QStringLiteral(":/builtin/") + base + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

bool LibBitmap::exists(const QString &name)
{
    return !resourcePath(name).isEmpty();
}

QSizeF LibBitmap::naturalSize(const QString &name)
{
    const QString path = resourcePath(name);
    QSvgRenderer *svg = path.isEmpty() ? nullptr : renderer(path);
    return svg ? svg->viewBoxF().size() : QSizeF();
}

QImage LibBitmap::image(const QString &name, QSize size)
{
    const QString path = resourcePath(name);
    QSvgRenderer *svg = path.isEmpty() ? nullptr : renderer(path);
    if (!svg) {
        qCWarning(lcLibBitmap) << "no built-in picture named" << name;
        return {};
    }
    if (size.isEmpty())
        size = svg->viewBoxF().size().toSize();
    // Still empty when the view box itself rounds to nothing.
    if (size.isEmpty())
        return {};

    // Built from the resource path, so a name with and without its extension shares one entry.
    const QString key = path + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x')
        + QString::number(size.height());
    if (const QImage *cached = imageCache().object(key))
        return *cached;

    const QImage rendered = render(*svg, size);
    // The cache takes ownership of its own QImage and deletes it at once if it costs more than the
    // whole limit. The local image shares the pixels and is what gets returned.
    imageCache().insert(key, new QImage(rendered), int(rendered.sizeInBytes()));
    return rendered;
}
