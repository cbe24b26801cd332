#include "utils/TextUtils.h"

#include "platform/TextField.h"

#include <QFontMetricsF>
#include <QHash>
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
    // Unknown names and an empty one fall back to left.
    return Qt::AlignLeft;
}

// What a field asks of its font.
struct FontRequest
{
    QString family;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int kerning = -1; // -1: the font's own choice
    bool noHinting = false;

    bool operator==(const FontRequest &) const = default;
};

// A new member joins the defaulted comparison by itself but has to be added here by hand, or
// requests differing only in it collide.
size_t qHash(const FontRequest &request, size_t seed = 0)
{
    return qHashMulti(seed, request.family, request.pixelSize, request.bold, request.italic,
                      request.underline, request.kerning, request.noHinting);
}

// Fields of one style share one font, and with it the font engine Qt looks up for a font the
// first time it lays text out in it.
QFont fontFor(const FontRequest &request)
{
    static QHash<FontRequest, QFont> fonts;
    if (const auto it = fonts.constFind(request); it != fonts.cend())
        return *it;
    // Dropping the whole cache bounds it at 256 styles; fonts already handed out stay valid, since
    // QFont copies share their data by reference count.
    if (fonts.size() >= 256)
        fonts.clear();
    QFont font(request.family);
    // field() raises the size to at least 1, as QFont refuses zero and negative pixel sizes.
    font.setPixelSize(request.pixelSize);
    font.setBold(request.bold);
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    if (request.kerning >= 0)
        font.setKerning(request.kerning != 0);
    if (request.noHinting)
        font.setHintingPreference(QFont::PreferNoHinting);
    fonts.insert(request, font);
    return font;
}

} // namespace

TextField *TextUtils::field(const QString &text, const QVariantMap &options)
{
    // One pass over the record; absent keys keep these defaults, a null number counts as absent.
    FontRequest font {DEFAULT_FONT, qRound(DEFAULT_SIZE)};
    quint32 color = 0;
    QString align;
    qreal blockIndent = 0;
    qreal leading = 0;
    qreal width = 0;
    int maxChars = 0;
    bool multiline = false;
    bool condenseWhite = false;
    bool selectable = false;
    bool editable = false;
    bool html = false;
    QString restrict;
    QString styleSheet;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const QString &key = it.key();
        const QVariant &value = it.value();
        // Only a missing value takes the fallback: text that is no number converts to 0, so a size
        // of "big" becomes 0 and is raised to 1 after the loop.
        const auto number = [&value](qreal fallback) {
            return value.isValid() && !value.isNull() ? value.toDouble() : fallback;
        };
        if (key == u"font")
            font.family = value.toString();
        else if (key == u"size")
            font.pixelSize = qRound(number(DEFAULT_SIZE));
        else if (key == u"bold")
            font.bold = value.toBool();
        else if (key == u"italic")
            font.italic = value.toBool();
        else if (key == u"underline")
            font.underline = value.toBool();
        else if (key == u"kerning")
            font.kerning = value.toBool() ? 1 : 0;
        else if (key == u"antiAliasType")
            font.noHinting = value.toString() == QLatin1String("advanced");
        else if (key == u"color")
            color = quint32(value.toULongLong());
        else if (key == u"align")
            align = value.toString();
        else if (key == u"blockIndent")
            blockIndent = number(0);
        else if (key == u"leading")
            leading = number(0);
        else if (key == u"multiline")
            multiline = value.toBool();
        else if (key == u"condenseWhite")
            condenseWhite = value.toBool();
        else if (key == u"selectable")
            selectable = value.toBool();
        else if (key == u"editable")
            editable = value.toBool();
        else if (key == u"maxChars")
            maxChars = int(number(0));
        else if (key == u"restrict")
            restrict = value.toString();
        else if (key == u"styleSheet")
            styleSheet = value.toString();
        else if (key == u"width")
            width = number(0);
        else if (key == u"html")
            html = value.toBool();
    }
    // Module fonts are device fonts (embedFonts false) or packaged ones; both resolve through the
    // application's font substitutions, so a name shows the same glyphs on every machine.
    font.pixelSize = qMax(1, font.pixelSize);

    auto *field = new TextField;
    field->setFont(fontFor(font));
    field->setColor(color);
    field->setAlignment(alignment(align));
    field->setBlockIndent(blockIndent);
    field->setLeading(leading);
    field->setMultiline(multiline);
    field->setCondenseWhite(condenseWhite);
    field->setSelectable(selectable);
    field->setEditable(editable);
    field->setMaxChars(maxChars);
    field->setRestrict(restrict);
    field->setStyleSheet(styleSheet);
    // 0 stands for no width given.
    if (width != 0)
        field->setFieldWidth(width);
    if (html)
        field->setHtmlText(text);
    else
        field->setText(text);
    return field;
}

QString TextUtils::ucWords(const QString &text)
{
    // Splitting keeps an empty entry between adjacent blanks, so joining restores the run.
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
    // The three dots are wider than the ellipsis they stand for, so a text only a little too wide
    // comes back whole and the cut can leave the dots short of room: take characters off until
    // it fits.
    QString kept = cut.endsWith(ellipsis) ? cut.chopped(1) : text;
    while (!kept.isEmpty() && metrics.horizontalAdvance(kept + dots) > width)
        kept.chop(kept.size() > 1 && kept.back().isLowSurrogate() ? 2 : 1);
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
        // Inside a tag only its > matters, so an & in a link's query starts no entity.
        if (tagStart >= 0) {
            if (c == u'>')
                tagStart = -1;
            continue;
        }
        if (entityStart >= 0 && !(c.isLetterOrNumber() || c == u'#'))
            entityStart = -1;
        // A < before a blank, as in "a < b", stays text. The look ahead may read one character
        // past the cut, so a tag is recognised even when only its < falls within length.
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
        // For "A &amp; B" cut at 4, the run reaches the semicolon, so the cut moves back to 2. In
        // "AT&T rules" cut at 4 a blank follows, and "AT&T" stays whole.
        while (end < html.size() && (html.at(end).isLetterOrNumber() || html.at(end) == u'#'))
            ++end;
        if (end < html.size() && html.at(end) == u';')
            cut = entityStart;
    }
    // A surrogate pair takes two units; cutting between them would leave half a character.
    if (cut > 0 && html.at(cut - 1).isHighSurrogate())
        --cut;
    return html.left(cut);
}
