/*
 * Makes text fields from a style and the app module's values. The sized variant works out a font
 * size and passes it to appField, which adds the colour and goes through the static field, where
 * style and overrides merge.
 */
#include "display/Style.h"

#include "model/Model.h"
#include "utils/ColorUtils.h"
#include "utils/ResizeUtil.h"
#include "utils/TextUtils.h"

Style::Style(Model *model) : m_model(model) { }

quint32 Style::bgColor() const
{
    // The QPointer reads null once the model is destroyed, so black is the answer then too.
    const Model *m = m_model;
    if (!m)
        return 0x000000;
    return ColorUtils::fromModuleColor(
        m->app().value(QStringLiteral("backgroundColor")).toString());
}

TextField *Style::field(const QString &text, const QVariantMap &style, QVariantMap *options)
{
    QVariantMap own;
    QVariantMap &record = options ? *options : own;
    if (record.isEmpty()) {
        record = style; // shared, not copied key by key
    } else {
        for (auto it = style.cbegin(); it != style.cend(); ++it) {
            if (!record.contains(it.key()))
                record.insert(it.key(), it.value());
        }
    }
    return TextUtils::field(text, record);
}

TextField *Style::appField(const QString &text, const QVariantMap &style, const QString &colorKey,
                           qreal size, qreal width) const
{
    const Model *m = m_model;
    QVariantMap options {{QStringLiteral("color"),
                          m ? ColorUtils::fromModuleColor(m->app().value(colorKey).toString()) : 0},
                         {QStringLiteral("size"), size}};
    // Left out at 0, so the merge takes the style's own width, if it has one.
    if (width > 0)
        options.insert(QStringLiteral("width"), width);
    return field(text, style, &options);
}

TextField *Style::appSizedField(const QString &text, const QVariantMap &style,
                                const QString &colorKey, const QString &sizeKey, qreal width,
                                qreal step) const
{
    const Model *m = m_model;
    const qreal size = m ? m->app().value(sizeKey).toReal() : 0;
    // The step is added before scaling: 14 with step -2 is fitted as 12.
    return appField(text, style, colorKey, ResizeUtil::getResizedFontSize(size + step), width);
}
