#include "utils/TextUtils.h"

#include "platform/TextField.h"

#include <QFontMetricsF>
#include <QStringList>

namespace {

Qt::Alignment alignment(const QString &name)
{
    if (name == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (name == QLatin1String("right"))
        return Qt::AlignRight;
    if (name == QLatin1String("justify"))
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

} // namespace

TextField *TextUtils::field(const QString &text, const QVariantMap &options)
{
    const auto flag
        = [&options](const char *key) { return options.value(QLatin1String(key)).toBool(); };
    const auto number = [&options](const char *key, qreal fallback = 0) {
        const QVariant v = options.value(QLatin1String(key));
        return v.isValid() && !v.isNull() ? v.toDouble() : fallback;
    };

    // Module fonts are device fonts (embedFonts false) or packaged ones; both resolve through the
    // application's font substitutions, so a name shows the same glyphs on every machine.
    QFont font(options.value(QStringLiteral("font"), DEFAULT_FONT).toString());
    font.setPixelSize(qMax(1, qRound(number("size", DEFAULT_SIZE))));
    font.setBold(flag("bold"));
    font.setItalic(flag("italic"));
    font.setUnderline(flag("underline"));
    if (options.contains(QStringLiteral("kerning")))
        font.setKerning(flag("kerning"));
    if (options.value(QStringLiteral("antiAliasType")).toString() == QLatin1String("advanced"))
        font.setHintingPreference(QFont::PreferNoHinting);

    auto *field = new TextField;
    field->setFont(font);
    field->setColor(quint32(options.value(QStringLiteral("color"), 0).toULongLong()));
    field->setAlignment(alignment(options.value(QStringLiteral("align")).toString()));
    field->setBlockIndent(number("blockIndent"));
    field->setLeading(number("leading"));
    field->setMultiline(flag("multiline"));
    field->setCondenseWhite(flag("condenseWhite"));
    field->setSelectable(flag("selectable"));
    field->setEditable(flag("editable"));
    field->setMaxChars(int(number("maxChars")));
    field->setRestrict(options.value(QStringLiteral("restrict")).toString());
    field->setStyleSheet(options.value(QStringLiteral("styleSheet")).toString());
    if (const qreal width = number("width"); width != 0)
        field->setFieldWidth(width);
    if (flag("html"))
        field->setHtmlText(text);
    else
        field->setText(text);
    return field;
}

QString TextUtils::ucWords(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

void TextUtils::setElidedText(TextField *field, const QString &text, qreal room)
{
    const QFontMetricsF metrics(field->font());
    const qreal scale = field->scaleX() > 0 ? field->scaleX() : 1;
    const qreal width = room / scale - 2 * TextField::GUTTER;
    if (metrics.horizontalAdvance(text) <= width) {
        field->setText(text);
        return;
    }
    // Qt cuts with one ellipsis character; the fields show three dots in its place.
    const QString dots = QStringLiteral("...");
    const QChar ellipsis(0x2026);
    const QString cut = metrics.elidedText(text, Qt::ElideRight,
                                           width - metrics.horizontalAdvance(dots)
                                               + metrics.horizontalAdvance(ellipsis));
    const QString kept = cut.endsWith(ellipsis) ? cut.chopped(1) : QString();
    field->setText(kept.trimmed() + dots);
}

QString TextUtils::cutHtml(const QString &html, qsizetype length)
{
    if (html.size() <= length)
        return html;
    qsizetype tagStart = -1;
    qsizetype entityStart = -1;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = html.at(i);
        if (tagStart >= 0) {
            if (c == u'>')
                tagStart = -1;
            continue;
        }
        if (entityStart >= 0 && !(c.isLetterOrNumber() || c == u'#'))
            entityStart = -1;
        if (c == u'<' && i + 1 < html.size()) {
            const QChar next = html.at(i + 1);
            if (next.isLetter() || next == u'/' || next == u'!' || next == u'?')
                tagStart = i;
        } else if (c == u'&') {
            entityStart = i;
        }
    }
    qsizetype cut = length;
    if (tagStart >= 0) {
        cut = tagStart;
    } else if (entityStart >= 0) {
        // Only a run that the next characters would end as an entity is held back.
        qsizetype end = length;
        while (end < html.size() && (html.at(end).isLetterOrNumber() || html.at(end) == u'#'))
            ++end;
        if (end < html.size() && html.at(end) == u';')
            cut = entityStart;
    }
    if (cut > 0 && html.at(cut - 1).isHighSurrogate())
        --cut;
    return html.left(cut);
}
