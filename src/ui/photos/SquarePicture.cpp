#include "ui/photos/SquarePicture.h"

SquarePicture::SquarePicture(int side, View *parent) : Bitmap({}, parent), m_side(side)
{
    setSmoothing(true);
    setDrawSize(QSizeF(side, side));
}

void SquarePicture::showPicture(const QImage &picture)
{
    setImage(coverAndCut(picture, m_side));
}

QImage SquarePicture::coverAndCut(const QImage &picture, int side)
{
    if (picture.isNull() || side <= 0)
        return {};
    const int edge = qMin(picture.width(), picture.height());
    const QImage square
        = picture.copy((picture.width() - edge) / 2, (picture.height() - edge) / 2, edge, edge);
    // Kept at the size shown, so that a frame of a scrolling grid copies pixels without scaling.
    if (edge == side)
        return square;
    return square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRectF SquarePicture::contentBounds() const
{
    return {0, 0, qreal(m_side), qreal(m_side)};
}
