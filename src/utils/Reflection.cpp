#include "utils/Reflection.h"

#include "platform/Bitmap.h"

#include <QImage>

#include <algorithm>

Reflection::Reflection(View *reflectedClip, qreal reflectionHeight, qreal reflectionStrength,
                       qreal reflectionOffsetY, View *parent)
    : View(parent),
      m_reflectedClip(reflectedClip),
      m_reflectionHeight(reflectionHeight),
      m_reflectionStrength(reflectionStrength),
      m_reflectionOffsetY(reflectionOffsetY)
{
    build();
}

qreal Reflection::fadeDepth(qreal viewHeight, qreal reflectionHeight)
{
    return reflectionHeight / 255 * 0.9 * viewHeight;
}

void Reflection::build()
{
    View *clip = m_reflectedClip;
    if (!clip)
        return;
    const QRectF own = clip->bounds();
    // The view's box in its parent's coordinates, as large as it shows now.
    const QRectF shown = QTransform::fromScale(clip->scaleX(), clip->scaleY()).mapRect(own);
    const QImage look = Bitmap::capture(clip);
    if (look.isNull() || shown.isEmpty())
        return;

    // Bottom row first; left and right stay.
    const QImage mirrored = look.mirrored(false, true);

    // Per-pixel fade, in the snapshot's own pixel rows: opaque at the top, clear from the depth.
    QImage mask(mirrored.size(), QImage::Format_ARGB32_Premultiplied);
    const qreal depthRows = fadeDepth(mirrored.height(), m_reflectionHeight);
    for (int y = 0; y < mask.height(); ++y) {
        const qreal a = depthRows > 0 ? std::clamp(1 - (y + 0.5) / depthRows, 0.0, 1.0) : 0.0;
        QRgb *line = reinterpret_cast<QRgb *>(mask.scanLine(y));
        std::fill(line, line + mask.width(), qPremultiply(qRgba(0, 0, 0, qRound(a * 255))));
    }

    m_holder = new View;
    m_snapshot = new Bitmap(mirrored);
    m_snapshot->setSmoothing(true);
    m_snapshot->setDrawSize(shown.size());
    m_snapshot->setAlphaMask(mask);
    m_snapshot->setAlpha(m_reflectionStrength);
    // Lines up with the view even when its drawing does not start at its origin.
    m_snapshot->setX(shown.left());
    m_holder->addChild(m_snapshot);
    addChild(m_holder);

    setX(clip->x());
    setY(clip->y() + shown.bottom() + m_reflectionOffsetY);
}

void Reflection::kill()
{
    if (m_snapshot) {
        m_holder->removeChild(m_snapshot);
        delete m_snapshot;
        m_snapshot = nullptr;
    }
    if (m_holder) {
        removeChild(m_holder);
        delete m_holder;
        m_holder = nullptr;
    }
}
