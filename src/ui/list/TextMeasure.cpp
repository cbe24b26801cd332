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
    const QChar probe = u'x';
    if (!plainWrapping(m_record) || !m_metrics.inFont(probe))
        return;
    m_oneLine = layOut(QString(probe));
    // Runs of one glyph, one kept on one line and one a glyph longer that is not, tell
    // roughly how wide a line may be, whatever margins the field keeps. Every text laid out
    // later narrows it down.
    const auto run = [probe](qsizetype count) { return QString(count, probe); };
    qsizetype fits = 1;
    qsizetype breaks = qsizetype(m_field->fieldWidth() / m_metrics.horizontalAdvance(probe)) + 2;
    // A field whose lines hold hundreds of glyphs is no row's; it is laid out text by text.
    if (breaks > MAX_RUN || layOut(run(breaks)).bounds == m_oneLine.bounds)
        return;
    while (breaks - fits > 1) {
        const qsizetype middle = (fits + breaks) / 2;
        (layOut(run(middle)).bounds == m_oneLine.bounds ? fits : breaks) = middle;
    }
    m_fits = m_metrics.horizontalAdvance(run(fits));
    m_breaks = m_metrics.horizontalAdvance(run(breaks));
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
    const qreal width = lineWidth(text);
    if (width >= 0 && width <= m_fits)
        return m_oneLine;
    if (const auto it = m_laidOut.constFind(text); it != m_laidOut.constEnd())
        return *it;
    const Size size = layOut(text);
    if (width >= 0) {
        // A line is kept whole exactly when it is no wider than the field allows.
        if (size.bounds == m_oneLine.bounds)
            m_fits = qMax(m_fits, width);
        else
            m_breaks = qMin(m_breaks, width);
    }
    return *m_laidOut.insert(text, size);
}

qreal TextMeasure::lineWidth(const QString &text)
{
    // Blanks at the end of a line take no room in it.
    if (m_advances.empty() || text.isEmpty() || text.back() == u' ')
        return -1;
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= ADVANCES)
            return -1;
        qreal &advance = m_advances[code];
        if (advance == UNKNOWN) {
            // A glyph from another font could make the line higher; a blank other than the
            // plain space, a soft hyphen or a control may break or shape it.
            const bool simple = (c.isPrint() && !c.isSpace()) || code == u' ';
            advance = simple && m_metrics.inFont(c) ? m_metrics.horizontalAdvance(c) : NO_SHORTCUT;
        }
        if (advance == NO_SHORTCUT)
            return -1;
        sum += advance;
    }
    // Glyphs side by side take their advances, give or take kerning; near the end of a line
    // the text is shaped as the layout shapes it.
    if (sum <= m_fits * 0.98 - 2)
        return sum;
    return sum > m_breaks * 1.05 + 2 ? -1 : m_metrics.horizontalAdvance(text);
}

TextMeasure::Size TextMeasure::layOut(const QString &text)
{
    m_field->setText(text);
    return {m_field->bounds(), m_field->textHeight()};
}
