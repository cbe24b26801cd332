/*
 * Converts a style's reference-screen values to an option record, resizing at each call so that
 * the constexpr styles follow the current screen.
 */
#include "display/TextStyle.h"

#include "display/Style.h"
#include "utils/ResizeUtil.h"

QVariantMap TextStyle::toMap() const
{
    QVariantMap map {
        {QStringLiteral("font"), Style::FONT},
        {QStringLiteral("size"), ResizeUtil::getResizedFontSize(m_values.size)},
        {QStringLiteral("color"), m_values.color},
        {QStringLiteral("embedFonts"), false},
    };
    // Left out rather than set to false, so the merged record has no bold key unless the caller
    // adds one.
    if (m_values.bold)
        map.insert(QStringLiteral("bold"), true);
    if (m_values.multiline)
        map.insert(QStringLiteral("multiline"), true);
    if (m_values.width > 0)
        map.insert(QStringLiteral("width"), ResizeUtil::getResizedWidthDimension(m_values.width));
    return map;
}
