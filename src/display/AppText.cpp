/*
 * Reads colours and font sizes out of the app module's map and builds text fields with them.
 */
#include "display/AppText.h"

#include "display/Style.h"
#include "utils/ColorUtils.h"
#include "utils/ResizeUtil.h"

quint32 AppText::color(const QVariantMap &app, const QString &key)
{
    return ColorUtils::fromModuleColor(app.value(key).toString());
}

qreal AppText::fontSize(const QVariantMap &app, const QString &key, qreal delta)
{
    return ResizeUtil::getResizedFontSize(app.value(key).toReal() + delta);
}

TextField *AppText::field(const QString &text, const QVariantMap &style, quint32 color, qreal size,
                          QVariantMap options)
{
    // Inserted last, so both replace entries of the same name in options, which is the method's
    // own copy.
    options.insert(QStringLiteral("color"), color);
    options.insert(QStringLiteral("size"), size);
    return Style::field(text, style, &options);
}
