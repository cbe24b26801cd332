/*
 * Turns a post's HTML into plain text and link ranges in one forward pass, without building a
 * tree. read() walks the input with a single index: a tag changes state or adds line breaks, an
 * entity is decoded, and other characters are copied unless a hidden element is open. Link ranges
 * are offsets into the output, so they are taken while it grows and clamped once its trailing
 * breaks are cut. attribute() calls read() again to decode a value, and each such nested call
 * works on a shorter string.
 */
#include "model/services/HtmlText.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

namespace {

// Elements whose content is never text to show.
bool isHidden(const QString &tag)
{
    static const QStringList hidden {
        QStringLiteral("script"), QStringLiteral("style"),  QStringLiteral("template"),
        QStringLiteral("iframe"), QStringLiteral("object"), QStringLiteral("noscript"),
        QStringLiteral("svg"),    QStringLiteral("head"),   QStringLiteral("title")};
    return hidden.contains(tag);
}

// Takes what stands between '&' and ';'. An empty result means it could not be decoded, and read()
// then copies the '&' as an ordinary character, so an unknown entity stays in the text as written.
QString entity(const QString &name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
            ? name.mid(2).toUInt(&ok, 16)
            : name.mid(1).toUInt(&ok, 10);
        // Zero, surrogates and anything past U+10FFFF are refused: "#xD800" parses to 55296 and
        // comes back empty.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t c = code;
        // A code point above U+FFFF becomes two QChars, so "#128512" adds 2 to the text's size,
        // and link ranges count it that way.
        return QString::fromUcs4(&c, 1);
    }
    static const QHash<QString, QString> named {{QStringLiteral("amp"), QStringLiteral("&")},
                                                {QStringLiteral("lt"), QStringLiteral("<")},
                                                {QStringLiteral("gt"), QStringLiteral(">")},
                                                {QStringLiteral("quot"), QStringLiteral("\"")},
                                                {QStringLiteral("apos"), QStringLiteral("'")},
                                                {QStringLiteral("nbsp"), QStringLiteral(" ")},
                                                {QStringLiteral("hellip"), QStringLiteral("…")}};
    return named.value(name);
}

// The value of one attribute in a tag's text, entities decoded.
QString attribute(const QString &tag, const QString &name)
{
    qsizetype at = 0;
    // A hit counts only with white space before it and '=' after it. The "href" in "data-href"
    // follows a '-', so the search goes on behind it.
    while ((at = tag.indexOf(name, at, Qt::CaseInsensitive)) >= 0) {
        const bool starts = at > 0 && tag.at(at - 1).isSpace();
        qsizetype i = at + name.size();
        while (i < tag.size() && tag.at(i).isSpace())
            ++i;
        if (!starts || i >= tag.size() || tag.at(i) != u'=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < tag.size() && tag.at(i).isSpace())
            ++i;
        QString value;
        if (i < tag.size() && (tag.at(i) == u'"' || tag.at(i) == u'\'')) {
            const QChar quote = tag.at(i);
            const qsizetype end = tag.indexOf(quote, i + 1);
            // Without a closing quote the length is -1, which makes mid() take the rest of the
            // tag.
            value = tag.mid(i + 1, end < 0 ? -1 : end - i - 1);
        } else {
            qsizetype end = i;
            while (end < tag.size() && !tag.at(end).isSpace())
                ++end;
            value = tag.mid(i, end - i);
        }
        // A target written "?a=1&amp;b=2" must become "?a=1&b=2" before it is checked or opened.
        return HtmlText::read(value).text;
    }
    return {};
}

bool isWebLink(const QString &href)
{
    const QUrl url(href, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

HtmlText::Text HtmlText::read(const QString &html)
{
    Text out;
    QString hiddenUntil; // the closing tag that ends a hidden element
    // Offset in out.text where the open link began, or -1 while no usable link is open.
    qsizetype linkStart = -1;
    QString linkUrl;
    // Adds at most one break, and none at the start of the text, so "</p></div>" ends a line once.
    const auto breakLine = [&out] {
        if (!out.text.isEmpty() && !out.text.endsWith(u'\n'))
            out.text += u'\n';
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        if (c == u'<') {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype close = html.indexOf(QLatin1String("-->"), i + 4);
                // An unclosed comment swallows the rest of the input.
                i = close < 0 ? html.size() : close + 3;
                continue;
            }
            qsizetype end = html.indexOf(u'>', i + 1);
            if (end < 0)
                end = html.size();
            const QString tag = html.mid(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = tag.startsWith(u'/');
            qsizetype nameEnd = closing ? 1 : 0;
            while (nameEnd < tag.size() && (tag.at(nameEnd).isLetterOrNumber()))
                ++nameEnd;
            const QString name = tag.mid(closing ? 1 : 0, nameEnd - (closing ? 1 : 0)).toLower();
            // Comes before the handling of names below, so that tags inside a hidden element add
            // neither breaks nor links.
            if (!hiddenUntil.isEmpty()) {
                if (closing && name == hiddenUntil)
                    hiddenUntil.clear();
                continue;
            }
            // A self-closed "<svg/>" has no content; waiting for its closing tag would drop the
            // text that follows.
            if (!closing && isHidden(name) && !tag.endsWith(u'/')) {
                hiddenUntil = name;
                continue;
            }
            if (name == QLatin1String("br")) {
                out.text += u'\n';
            } else if (name == QLatin1String("p") || name == QLatin1String("div")
                       || name == QLatin1String("li") || name == QLatin1String("blockquote")) {
                if (closing)
                    breakLine();
                else if (!out.text.isEmpty()) {
                    // "<p>a</p><p>b</p>" gives "a\n" at the first closing tag; here breakLine()
                    // adds nothing and the paragraph adds its own break, which makes "a\n\nb".
                    breakLine();
                    if (name == QLatin1String("p"))
                        out.text += u'\n';
                }
            } else if (name == QLatin1String("a")) {
                if (!closing) {
                    const QString href = attribute(tag, QStringLiteral("href"));
                    // A refused target leaves the link's words as plain text, since the closing
                    // tag then finds -1.
                    linkStart = isWebLink(href) ? out.text.size() : -1;
                    linkUrl = href;
                } else if (linkStart >= 0) {
                    // A link around nothing but a picture adds no text and so gets no range.
                    if (out.text.size() > linkStart)
                        out.links.append({linkStart, out.text.size() - linkStart, linkUrl});
                    linkStart = -1;
                }
            }
            continue;
        }
        if (!hiddenUntil.isEmpty()) {
            ++i;
            continue;
        }
        if (c == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            // Looks for the ';' at most 10 places on, so that a lone '&' does not pair with one
            // far away.
            if (semicolon > i && semicolon - i <= 10) {
                const QString decoded = entity(html.mid(i + 1, semicolon - i - 1));
                if (!decoded.isEmpty()) {
                    out.text += decoded;
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        // Line breaks in the source are only white space in HTML; each becomes one space, and runs
        // are not merged.
        out.text += (c == u'\n' || c == u'\r' || c == u'\t') ? QChar(u' ') : c;
        ++i;
    }
    while (out.text.endsWith(u'\n'))
        out.text.chop(1);
    // A link that held only the line breaks just cut ends with the text.
    for (qsizetype i = out.links.size() - 1; i >= 0; --i) {
        PostLink &link = out.links[i];
        // For "ab" followed by a link holding one break, start is 2 and length 1; the cut text has
        // size 2, so the length becomes 0 and the link goes.
        link.length = qMin(link.length, out.text.size() - link.start);
        // Counting down keeps the indexes still to be visited valid after a removal.
        if (link.length <= 0)
            out.links.removeAt(i);
    }
    return out;
}
