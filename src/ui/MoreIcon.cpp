#include "ui/MoreIcon.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"

MoreIcon::MoreIcon(View *picture, quint32 color, View *parent)
    : MoreIcon(picture ? Bitmap::capture(picture) : QImage(), color, parent)
{
}

MoreIcon::MoreIcon(const QImage &picture, quint32 color, View *parent) : View(parent)
{
    if (picture.isNull())
        return;
    QImage solid(picture.size(), QImage::Format_ARGB32_Premultiplied);
    solid.fill(Shape::color(color));
    m_face = new Bitmap(solid);
    m_face->setAlphaMask(picture);
    m_face->setSmoothing(true);
    addChild(m_face);
}
