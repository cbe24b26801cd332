/*
 * Stacks a photo with its borders, an optional play mark and a frame picture, all placed once in
 * the constructor from the photo's size. The photo must not be null and must have its final size
 * by then, since nothing here lays the parts out again.
 */
#include "ui/FancyThumbnail.h"

#include "platform/Filter.h"
#include "platform/Shape.h"
#include "utils/LibBitmap.h"

#include <QPainterPathStroker>

FancyThumbnail::FancyThumbnail(View *photo, bool playButton, View *parent)
    : View(parent), m_photo(photo)
{
    const qreal w = photo->width();
    const qreal h = photo->height();

    m_innerBorder = new Shape;
    // A photo of 100 x 80 gets a 102 x 82 rectangle at (5, 5); with the photo at (6, 6), one pixel
    // shows on each side.
    m_innerBorder->drawRect(QRectF(0, 0, w + 2, h + 2), Shape::color(0x333333));
    m_innerBorder->setPos(MARGIN - 1, MARGIN - 1);
    addChild(m_innerBorder);

    photo->setPos(MARGIN, MARGIN);
    addChild(photo);

    // A 1-pixel line along the inside of the (w + 12) x (h + 12) rounded rectangle.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, w + 2 * MARGIN - 1, h + 2 * MARGIN - 1), 6, 6);
    QPainterPathStroker stroker;
    stroker.setWidth(1);
    m_outerBorder = new Shape;
    m_outerBorder->drawRect(QRectF(0, 0, w + 2 * MARGIN, h + 2 * MARGIN), Shape::color(0, 0));
    m_outerBorder->drawPath(stroker.createStroke(outline), Shape::color(0xFFFFFF));
    addChild(m_outerBorder);

    if (playButton) {
        // Measured before the mark and the frame are added, so the mark is centred on the bordered
        // photo alone.
        const QRectF layers = bounds();
        m_playMark = new LibBitmap(QStringLiteral("QXPlayButton.png"));
        m_playMark->setPos(layers.center().x() - m_playMark->width() / 2,
                           layers.center().y() - m_playMark->height() / 2);
        m_playMark->setFilters({Filter::glow(0x0099FF, 1, 14, 14, 4, 4)});
        addChild(m_playMark);
    }

    m_frame = new LibBitmap(QStringLiteral("QXVideoFrameTop.png"));
    m_frame->setPos(2, 2);
    addChild(m_frame);
}
