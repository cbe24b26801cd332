#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

class TextField;

// How a text field made from one option record lays out a text, without making a field for the
// text: the rows of a long list know their height before they draw. A text that fits on one line
// in the field's own font is answered from the font's advances; any other text is laid out by
// one field of that record, kept for the purpose, and remembered.
class TextMeasure
{
public:
    struct Size
    {
        QRectF bounds; // the field's bounds, in its own coordinates
        qreal textHeight = 0;
    };

    // record: as TextUtils::field takes it, text aside.
    explicit TextMeasure(QVariantMap record);
    // The record Style::field makes a field from: the style's keys under the record's own.
    TextMeasure(QVariantMap record, const QVariantMap &style);
    ~TextMeasure();
    TextMeasure(const TextMeasure &) = delete;
    TextMeasure &operator=(const TextMeasure &) = delete;

    [[nodiscard]] const QVariantMap &record() const { return m_record; }
    // A field of the record showing the text.
    [[nodiscard]] TextField *field(const QString &text) const;
    [[nodiscard]] Size measure(const QString &text);

private:
    // The width of the text on one line in the field's own font; negative when the text has
    // glyphs of other fonts, blanks that shape the line, or is far too long for one line.
    [[nodiscard]] qreal lineWidth(const QString &text);
    [[nodiscard]] Size layOut(const QString &text);

    static constexpr char16_t ADVANCES = 0x250; // Latin scripts
    static constexpr qreal UNKNOWN = -1;
    static constexpr qreal NO_SHORTCUT = -2;
    static constexpr qsizetype MAX_RUN = 200;

    QVariantMap m_record;
    std::unique_ptr<TextField> m_field;
    QFontMetricsF m_metrics;
    // The widest line known to fit in the field and the narrowest known not to.
    qreal m_fits = -1;
    qreal m_breaks = -1;
    Size m_oneLine;
    // Per code unit below ADVANCES: the advance, UNKNOWN until asked, NO_SHORTCUT when the
    // character has no glyph of its own in the font or may break or shape a line.
    std::vector<qreal> m_advances;
    QHash<QString, Size> m_laidOut;
};
