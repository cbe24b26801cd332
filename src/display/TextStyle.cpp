#include "display/TextStyle.h"

#include "display/Style.h"
#include "utils/ResizeUtil.h"

QVariantMap TextStyle::toMap() const
{
    QVariantMap map {
        {QStringLiteral("font"), Style::FONT},
        {QStringLiteral("size"), ResizeUtil::getResizedFontSize(m_spec.size)},
        {QStringLiteral("color"), m_spec.color},
        {QStringLiteral("embedFonts"), false},
    };
    if (m_spec.bold)
        map.insert(QStringLiteral("bold"), true);
    if (m_spec.multiline)
        map.insert(QStringLiteral("multiline"), true);
    if (m_spec.width > 0)
        map.insert(QStringLiteral("width"), ResizeUtil::getResizedWidthDimension(m_spec.width));
    return map;
}
