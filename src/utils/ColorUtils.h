#pragma once

#include <QColor>
#include <QString>

// Colours are 0xRRGGBB values; module files write them as "(c1,c2,c3,alpha)".
class ColorUtils
{
public:
    // c1 lands in the low (blue) byte and c3 in the high (red) byte: "(250,175,64,1)" is
    // 0x40AFFA. Content makers pick their colours against that order, so it must not be "fixed".
    // The alpha is never read; anything but three numbers gives black.
    [[nodiscard]] static quint32 fromModuleColor(const QString &text);
    [[nodiscard]] static QColor toQColor(quint32 rgb, qreal alpha = 1);
};
