/*
 * Parses JSON with a limit on nesting and writes it back as pure US-ASCII. The parsing side scans
 * the raw bytes for depth first and hands them to Qt only when they pass; the writing side lets Qt
 * serialize and then rewrites the text character by character. Both scans follow quotes and
 * backslashes to know when they are inside a string.
 */
#include "platform/Json.h"

#include <QJsonParseError>

namespace Json {

bool nestsDeeperThan(QByteArrayView text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    const char *p = text.data();
    const char *const end = p + text.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (inString) {
            // The escaped character is skipped unread, so the quote in \" does not end the string.
            if (c == '\\')
                ++p;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // With maxDepth 1, [1] passes and [[1]] is refused at its second bracket. Whether
            // brackets pair up is left to the parser.
            if (++depth > maxDepth)
                return true;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

QJsonDocument parse(const QByteArray &text, QString *error, int maxDepth)
{
    // A maxDepth of zero or less turns the depth check off.
    if (maxDepth > 0 && nestsDeeperThan(text, maxDepth)) {
        if (error)
            *error = QStringLiteral("nested deeper than %1 levels").arg(maxDepth);
        return {};
    }
    QJsonParseError parseError;
    // Qt's parser keeps raw CR and LF inside strings; a test guards that behaviour.
    QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString() + QLatin1String(" at offset ")
                + QString::number(parseError.offset);
        return {};
    }
    return document;
}

QByteArray toAscii(const QJsonDocument &document)
{
    const QString text = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    bool inString = false;
    bool escaped = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (inString) {
            // The character after a backslash is copied as it stands and cannot open or close a
            // string.
            if (escaped) {
                escaped = false;
            } else if (u == u'\\') {
                escaped = true;
            } else if (u == u'"') {
                inString = false;
            } else if (u == u'/') {
                out += "\\/";
                continue;
            }
        } else if (u == u'"') {
            inString = true;
        }
        if (u < 0x80) {
            out += char(u);
        } else {
            char buffer[8];
            qsnprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u));
            out += buffer;
        }
    }
    return out;
}

} // namespace Json
