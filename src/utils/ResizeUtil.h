#pragma once

#include <QSize>

// Every on-screen size is derived from a 360 x 480 reference screen.
class ResizeUtil
{
public:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 480;

    // The screen the application lays itself out for; fixed at start-up (tests switch it).
    static void setScreenSize(QSize size);
    [[nodiscard]] static qreal getScreenWidth();
    [[nodiscard]] static qreal getScreenHeight();

    [[nodiscard]] static qreal getResizedWidthDimension(qreal v);
    [[nodiscard]] static qreal getResizedHeightDimension(qreal v);
    [[nodiscard]] static qreal getResizedMinDimension(qreal v);
    [[nodiscard]] static qreal getResizedFontSize(qreal v);

private:
    static QSize s_screen;
};
