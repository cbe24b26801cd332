#include "utils/LibBitmap.h"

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
    static QCache<QString, QImage> cache(8 * 1024 * 1024);
    return cache;
}

} // namespace

LibBitmap::LibBitmap(const QString &name, View *parent) : LibBitmap(name, 1.0, parent) { }

LibBitmap::LibBitmap(const QString &name, qreal shownScale, View *parent)
    : Bitmap({}, parent), m_name(name), m_natural(naturalSize(name))
{
    setPixelSnapping(true);
    renderFor(usableScale({shownScale, shownScale}));
}

LibBitmap::LibBitmap(const QString &name, qreal shownScale, const QString &rasterFile, View *parent)
    : Bitmap({}, parent), m_name(name)
{
    setPixelSnapping(true);
    const QByteArray key = rasterKey(name, shownScale);
    if (!key.isEmpty()) {
        const RasterFile::Entry kept = RasterFile::read(rasterFile, key);
        if (!kept.image.isNull() && !kept.natural.isEmpty()) {
            m_natural = kept.natural;
            m_renderScale = kept.renderScale;
            setImage(kept.image);
            setDrawSize(m_natural);
            m_fromRasterFile = true;
            return;
        }
    }
    m_natural = naturalSize(name);
    renderFor(usableScale({shownScale, shownScale}));
    if (key.isEmpty() || image().isNull())
        return;
    QThreadPool::globalInstance()->start(
        [rasterFile, key, entry = RasterFile::Entry {image(), m_natural, m_renderScale}] {
            if (!RasterFile::write(rasterFile, key, entry))
                qCWarning(lcLibBitmap) << "could not keep the rendered picture in" << rasterFile;
        });
}

QByteArray LibBitmap::rasterKey(const QString &name, qreal shownScale)
{
    // The drawing itself, not its name: a changed picture renders again.
    QFile drawing(resourcePath(name));
    if (!drawing.open(QIODevice::ReadOnly))
        return {};
    return drawing.readAll() + '@' + QByteArray::number(shownScale, 'g', 17);
}

void LibBitmap::setSmoothing(bool smooth)
{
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

QSizeF LibBitmap::usableScale(QSizeF scale) const
{
    // Very large scales would make huge images for little gain.
    constexpr qreal maxSide = 4096;
    const qreal limit = maxSide / std::max({m_natural.width(), m_natural.height(), 1.0});
    return {std::clamp(scale.width(), 0.05, limit), std::clamp(scale.height(), 0.05, limit)};
}

void LibBitmap::renderFor(QSizeF scale)
{
    if (m_natural.isEmpty())
        return;
    const QSize pixels(qMax(1, qRound(m_natural.width() * scale.width())),
                       qMax(1, qRound(m_natural.height() * scale.height())));
    m_renderScale = scale;
    setImage(image(m_name, pixels));
    setDrawSize(m_natural);
}

static bool sameScale(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) <= 0.01 * b.width()
        && std::abs(a.height() - b.height()) <= 0.01 * b.height();
}

void LibBitmap::paintContent(QPainter *painter)
{
    const QTransform t = painter->worldTransform();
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
    m_seenMax = m_seenMin = QSizeF();
    if (!wanted.isValid())
        return;
    if (!sameScale(wanted, m_renderScale))
        renderFor(wanted);
    m_denserThanShown = !sameScale(smallest, m_renderScale)
        && (smallest.width() < m_renderScale.width() || smallest.height() < m_renderScale.height());
    applySmoothing();
}

QString LibBitmap::resourcePath(const QString &name)
{
    static const bool initialised = (initBuiltinResources(), true);
    Q_UNUSED(initialised);

    QString base = name;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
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
    if (size.isEmpty())
        return {};

    const QString key = path + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x')
        + QString::number(size.height());
    if (const QImage *cached = imageCache().object(key))
        return *cached;

    QImage rendered(size, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    imageCache().insert(key, new QImage(rendered), int(rendered.sizeInBytes()));
    return rendered;
}
