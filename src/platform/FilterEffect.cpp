#include "platform/FilterEffect.h"

#include "platform/FilterRenderer.h"

#include <QPainter>

FilterEffect::FilterEffect(QObject *parent) : QGraphicsEffect(parent) { }

void FilterEffect::setFilters(const QList<Filter> &filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    invalidate();
    // The margin depends on the filters, so the scene must learn the new bounds too.
    updateBoundingRect();
    update();
}

QRectF FilterEffect::boundingRectFor(const QRectF &rect) const
{
    const qreal m = FilterRenderer::margin(m_filters);
    return rect.adjusted(-m, -m, m, m);
}

void FilterEffect::draw(QPainter *painter)
{
    if (m_cache.isNull()) {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset,
                                            QGraphicsEffect::PadToEffectiveBoundingRect);
        if (source.isNull())
            return;
        // On a dense screen the source comes in device pixels: the filters' distances and
        // blurs grow with it, so that the look is the same, only sharper.
        m_cacheRatio = source.devicePixelRatio();
        m_cache = FilterRenderer::apply(source.toImage(), Filter::scaled(m_filters, m_cacheRatio));
        m_cacheOffset = offset;
    }
    // Smoothed where it is scaled, as the stage smooths pictures.
    const bool onScreen = painter->device()->devType() == QInternal::Widget;
    const QRectF box(m_cacheOffset, QSizeF(m_cache.size()) / m_cacheRatio);
    if (m_shown.draw(painter, box, m_cache, true) == DevicePicture::Drawn::Directly && onScreen
        && !m_prepareQueued) {
        // The copy at the shown scale is made once the frame is out.
        m_prepareQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_prepareQueued = false;
                m_shown.prepare();
            },
            Qt::QueuedConnection);
    }
}

void FilterEffect::sourceChanged(ChangeFlags)
{
    invalidate();
}
