/*
 * Cuts a block of one colour to the picture's shape; a null picture leaves the view without
 * children.
 */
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
    // Keeps the block's logical size equal to the picture's, not just its pixel count.
    solid.setDevicePixelRatio(picture.devicePixelRatio());
    solid.fill(Shape::color(color));
    auto *face = new Bitmap(solid);
    face->setAlphaMask(picture);
    face->setSmoothing(true);
    addChild(face);
}
