#pragma once

#include <QString>
#include <QVariantMap>

class TextField;

// Text fields in one of the app module's colours and font sizes.
class AppText
{
public:
    AppText() = delete;

    // The colour string under key, decoded.
    [[nodiscard]] static quint32 color(const QVariantMap &app, const QString &key);
    // The font size under key plus delta, on the reference screen, scaled to the screen.
    [[nodiscard]] static qreal fontSize(const QVariantMap &app, const QString &key,
                                        qreal delta = 0);
    // A field of the text style in that colour and size; options override the style too.
    [[nodiscard]] static TextField *field(const QString &text, const QVariantMap &style,
                                          quint32 color, qreal size, QVariantMap options = {});
};
