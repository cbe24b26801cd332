/*
 * Builds filter descriptions without drawing anything: dropShadow() fills the fields the kinds
 * share, and glow() and bevel() start from its result and change what differs.
 */
#include "platform/Filter.h"

Filter Filter::dropShadow(qreal distance, qreal angle, quint32 color, qreal alpha, qreal blurX,
                          qreal blurY, qreal strength, int quality, bool inner, bool knockout)
{
    Filter f;
    f.kind = Kind::DropShadow;
    f.placement = inner ? Placement::Inner : Placement::Outer;
    f.distance = distance;
    f.angle = angle;
    f.color = color;
    f.alpha = alpha;
    f.blurX = blurX;
    f.blurY = blurY;
    f.strength = strength;
    f.quality = quality;
    f.knockout = knockout;
    return f;
}

QList<Filter> Filter::scaled(QList<Filter> filters, qreal ratio)
{
    // The list came by value, so the caller's filters stay unscaled. Angle, strength and quality
    // are no lengths and keep their values: at ratio 2, distance 4 and blur 4 become 8 and 8,
    // angle 45 stays 45.
    for (Filter &f : filters) {
        f.distance *= ratio;
        f.blurX *= ratio;
        f.blurY *= ratio;
    }
    return filters;
}

Filter Filter::glow(quint32 color, qreal alpha, qreal blurX, qreal blurY, qreal strength,
                    int quality, bool inner, bool knockout)
{
    // Distance 0 replaces the default of 4, which would otherwise widen the margin reserved around
    // a glow that is never shifted.
    Filter f = dropShadow(0, 0, color, alpha, blurX, blurY, strength, quality, inner, knockout);
    f.kind = Kind::Glow;
    return f;
}

Filter Filter::bevel(qreal distance, qreal angle, quint32 highlightColor, qreal highlightAlpha,
                     quint32 shadowColor, qreal shadowAlpha, qreal blurX, qreal blurY,
                     qreal strength, int quality, Placement placement, bool knockout)
{
    Filter f = dropShadow(distance, angle, highlightColor, highlightAlpha, blurX, blurY, strength,
                          quality, false, knockout);
    f.kind = Kind::Bevel;
    // Replaces the placement dropShadow() derived from its inner flag, which has no way to say
    // Full.
    f.placement = placement;
    f.shadowColor = shadowColor;
    f.shadowAlpha = shadowAlpha;
    return f;
}
