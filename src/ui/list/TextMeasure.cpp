#include "ui/list/TextMeasure.h"

#include "platform/TextField.h"
#include "utils/TextUtils.h"

namespace {
// The shortcut reads no record that changes where lines break or how high they are.
bool plainWrapping(const QVariantMap &record)
{
    const auto number
        = [&record](const char *key) { return record.value(QLatin1String(key)).toDouble(); };
    return record.value(QStringLiteral("multiline")).toBool() && number("width") > 0
        && !record.value(QStringLiteral("html")).toBool() && qFuzzyIsNull(number("blockIndent"))
        && qFuzzyIsNull(number("leading")) && qFuzzyIsNull(number("maxChars"))
        && record.value(QStringLiteral("restrict")).toString().isEmpty();
}
} // namespace

TextMeasure::TextMeasure(QVariantMap record)
    : m_record(std::move(record)),
      m_field(TextUtils::field(QString(), m_record)),
      m_metrics(m_field->font())
{
    if (!plainWrapping(m_record))
        return;
    // Kerning, rounding and the field's own margins may each take a little of the line.
    m_lineLimit = 0.9 * (m_field->fieldWidth() - 4 * TextField::GUTTER) - 4;
    m_oneLine = layOut(QStringLiteral("X"));
    m_advances.assign(ADVANCES, UNKNOWN);
}

TextMeasure::TextMeasure(QVariantMap record, const QVariantMap &style)
    : TextMeasure([&record, &style] {
          for (auto it = style.cbegin(); it != style.cend(); ++it) {
              if (!record.contains(it.key()))
                  record.insert(it.key(), it.value());
          }
          return std::move(record);
      }())
{
}

TextMeasure::~TextMeasure() = default;

TextField *TextMeasure::field(const QString &text) const
{
    return TextUtils::field(text, m_record);
}

TextMeasure::Size TextMeasure::measure(const QString &text)
{
    if (fitsOneLine(text))
        return m_oneLine;
    if (const auto it = m_laidOut.constFind(text); it != m_laidOut.constEnd())
        return *it;
    return *m_laidOut.insert(text, layOut(text));
}

bool TextMeasure::fitsOneLine(const QString &text)
{
    if (m_advances.empty() || text.isEmpty())
        return false;
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= ADVANCES)
            return false;
        qreal &advance = m_advances[code];
        if (advance == UNKNOWN) {
            // A glyph from another font could make the line higher; a blank other than the
            // plain space, a soft hyphen or a control may break or shape it.
            const bool simple = (c.isPrint() && !c.isSpace()) || code == u' ';
            advance = simple && m_metrics.inFont(c) ? m_metrics.horizontalAdvance(c) : NO_SHORTCUT;
        }
        if (advance == NO_SHORTCUT)
            return false;
        width += advance;
        if (width > m_lineLimit)
            return false;
    }
    return true;
}

TextMeasure::Size TextMeasure::layOut(const QString &text)
{
    m_field->setText(text);
    return {m_field->bounds(), m_field->textHeight()};
}
