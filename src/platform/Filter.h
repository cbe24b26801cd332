#pragma once

#include <QList>
#include <QtGlobal>

// One look applied to a view and its children: a drop shadow, a glow or a bevel. Colours are
// 0xRRGGBB, alphas 0-1, blur in pixels, angles in degrees (0 = to the right, 90 = down).
struct Filter
{
    enum class Kind { DropShadow, Glow, Bevel };
    enum class Placement { Outer, Inner, Full }; // Full applies to bevels only

    Kind kind = Kind::DropShadow;
    Placement placement = Placement::Outer;
    quint32 color = 0x000000; // shadow or glow colour; bevel highlight
    qreal alpha = 1;
    quint32 shadowColor = 0x000000; // bevel only
    qreal shadowAlpha = 1; // bevel only
    qreal blurX = 4;
    qreal blurY = 4;
    qreal strength = 1;
    int quality = 1;
    qreal distance = 4;
    qreal angle = 45;
    bool knockout = false;

    [[nodiscard]] static Filter dropShadow(qreal distance, qreal angle, quint32 color, qreal alpha,
                                           qreal blurX, qreal blurY, qreal strength = 1,
                                           int quality = 1, bool inner = false,
                                           bool knockout = false);
    [[nodiscard]] static Filter glow(quint32 color, qreal alpha, qreal blurX, qreal blurY,
                                     qreal strength = 2, int quality = 1, bool inner = false,
                                     bool knockout = false);
    [[nodiscard]] static Filter bevel(qreal distance, qreal angle, quint32 highlightColor,
                                      qreal highlightAlpha, quint32 shadowColor, qreal shadowAlpha,
                                      qreal blurX, qreal blurY, qreal strength = 1, int quality = 1,
                                      Placement placement = Placement::Inner,
                                      bool knockout = false);

    // The filters for a picture of ratio device pixels per logical pixel: distances and blurs
    // scaled by it.
    [[nodiscard]] static QList<Filter> scaled(QList<Filter> filters, qreal ratio);

    bool operator==(const Filter &) const = default;
};
