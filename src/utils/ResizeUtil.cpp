/*
 * Scales lengths drawn for the 360 x 480 reference screen to one shared screen size, read anew at
 * each call.
 */
#include "utils/ResizeUtil.h"

#include <algorithm>

QSize ResizeUtil::s_screen {480, 800};

void ResizeUtil::setScreenSize(QSize size)
{
    // A refused size leaves the previous screen in force.
    if (size.isValid() && !size.isEmpty())
        s_screen = size;
}

qreal ResizeUtil::getScreenWidth()
{
    return s_screen.width();
}

qreal ResizeUtil::getScreenHeight()
{
    return s_screen.height();
}

qreal ResizeUtil::getResizedWidthDimension(qreal v)
{
    return v * getScreenWidth() / WIDTH;
}

qreal ResizeUtil::getResizedHeightDimension(qreal v)
{
    return v * getScreenHeight() / HEIGHT;
}

qreal ResizeUtil::getResizedMinDimension(qreal v)
{
    // At 480 x 800, 30 gives 40 across and 50 down, so 40.
    return std::min(getResizedWidthDimension(v), getResizedHeightDimension(v));
}

qreal ResizeUtil::getResizedFontSize(qreal v)
{
    return getResizedHeightDimension(v);
}
