#pragma once

#include <QString>
#include <QVariantMap>

class TextField;

// Text fields from option records, and small text functions.
class TextUtils
{
public:
    static inline const QString DEFAULT_FONT = QStringLiteral("Arial");
    static constexpr qreal DEFAULT_SIZE = 12;

    // A new text field made from the options; absent keys take their defaults. Keys: font,
    // size, color, bold, italic, underline, align ("left", "center", "right", "justify"),
    // blockIndent, leading, kerning, multiline, width, html, condenseWhite, embedFonts,
    // selectable, editable, maxChars, restrict, styleSheet (CSS text), antiAliasType
    // ("normal", "advanced").
    [[nodiscard]] static TextField *field(const QString &text, const QVariantMap &options = {});
    // Shows text in a one-line field, cut at its end with "..." where it would be wider than
    // room (in the field's parent's units). One measurement, however long the text.
    static void setElidedText(TextField *field, const QString &text, qreal room);
    // The first character of every blank-separated word in upper case; runs of blanks stay.
    [[nodiscard]] static QString ucWords(const QString &text);
    // At most the first length characters of HTML text, cut back to the start of a tag or an
    // entity the cut would split, so that none shows half made. Tags left open close at the end.
    [[nodiscard]] static QString cutHtml(const QString &html, qsizetype length);
};
