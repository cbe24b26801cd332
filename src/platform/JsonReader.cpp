/*
 * Reads a JSON object in one forward pass and hands each top-level member to a callback as soon as
 * its value is complete, without building a document first. The entry point makes a Reader over
 * the text; its top loop calls the member reader, which descends through values, objects and lists
 * and fills QVariants in place. Failure travels up as false and ends the whole read, without
 * backtracking. Members already handed over are not taken back, so a caller must be ready to
 * discard them.
 */
#include "platform/JsonReader.h"

#include "platform/Json.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The methods share one cursor, m_p. Each value method starts with it on the first character of
// its construct and, on success, leaves it just past the last one. After a failure the position
// means nothing, except that consume() and literal() leave the cursor unmoved when they do not
// match.
class Reader
{
public:
    explicit Reader(QByteArrayView text) : m_p(text.data()), m_end(text.data() + text.size()) { }

    // For {"a":1,"b":} the callback gets a and then the result is false. A comma must be followed
    // by another member, so {"a":1,} fails too, as does anything but space after the closing
    // brace.
    bool readTop(const JsonReader::MemberHandler &onMember)
    {
        skipSpace();
        if (!consume('{'))
            return false;
        skipSpace();
        if (consume('}'))
            return atEnd();
        for (;;) {
            if (!topMember(onMember))
                return false;
            skipSpace();
            if (consume('}'))
                return atEnd();
            if (!consume(','))
                return false;
            skipSpace();
        }
    }

private:
    bool topMember(const JsonReader::MemberHandler &onMember)
    {
        QString key;
        QVariant value;
        // Objects inside the previous member's value have moved m_position, so it is set back for
        // each top-level key.
        m_position = -1;
        if (!member(key, value))
            return false;
        onMember(std::move(key), std::move(value));
        return true;
    }

    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool consume(char c)
    {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // What follows the word is not looked at: truex matches here and fails when the caller wants a
    // comma or a closing bracket.
    bool literal(std::string_view word)
    {
        if (size_t(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }

    bool member(QString &key, QVariant &value)
    {
        if (!keyString(key))
            return false;
        skipSpace();
        if (!consume(':'))
            return false;
        skipSpace();
        return readValue(value);
    }

    bool readValue(QVariant &value)
    {
        // Within Json::parse's depth, so that the reader stays a subset of it.
        if (++m_depth > Json::MAX_DEPTH - 1) {
            --m_depth;
            return false;
        }
        bool ok = false;
        if (m_p < m_end) {
            switch (*m_p) {
            case '{':
                ok = object(value);
                break;
            case '[':
                ok = array(value);
                break;
            case '"':
                ok = string(emplace<QString>(value));
                break;
            case 't':
                ok = literal("true");
                value = true;
                break;
            case 'f':
                ok = literal("false");
                value = false;
                break;
            case 'n':
                ok = literal("null");
                value = QVariant::fromValue(nullptr);
                break;
            default:
                ok = number(value);
            }
        }
        --m_depth;
        return ok;
    }

    // The value, made a default T in place, to be filled without a copy.
    template<typename T>
    static T &emplace(QVariant &value)
    {
        value = QVariant(QMetaType::fromType<T>());
        return *static_cast<T *>(value.data());
    }

    bool object(QVariant &value)
    {
        ++m_p;
        // Filled as a std::map and handed over whole: writers mostly list keys in order, so each
        // insert at the end costs no comparisons, and nothing is copied.
        std::map<QString, QVariant> map;
        skipSpace();
        if (!consume('}')) {
            for (int position = 0;; ++position) {
                QString key;
                QVariant item;
                // Set anew for each member, because an object nested in the previous value leaves
                // its own count behind.
                m_position = position;
                if (!member(key, item))
                    return false;
                // A repeated key keeps its last value, as QVariantMap::insert would.
                map.insert_or_assign(map.end(), std::move(key), std::move(item));
                skipSpace();
                if (consume('}'))
                    break;
                if (!consume(','))
                    return false;
                skipSpace();
            }
        }
        emplace<QVariantMap>(value) = QVariantMap(std::move(map));
        return true;
    }

    bool array(QVariant &value)
    {
        ++m_p;
        QVariantList &list = emplace<QVariantList>(value);
        skipSpace();
        if (!consume(']')) {
            for (;;) {
                // The new element is filled where it lies. The reference stays good because
                // nothing is added to this list until the element has been read.
                if (!readValue(list.emplace_back()))
                    return false;
                skipSpace();
                if (consume(']'))
                    break;
                if (!consume(','))
                    return false;
                skipSpace();
            }
        }
        return true;
    }

    // The scan enforces JSON's number grammar first, since from_chars alone is looser; it then
    // converts exactly the scanned characters. For 01 the scan stops after the 0, and the caller
    // fails on the 1.
    bool number(QVariant &value)
    {
        const char *start = m_p;
        bool integral = true;
        consume('-');
        if (consume('0')) {
        } else if (m_p < m_end && *m_p >= '1' && *m_p <= '9') {
            skipDigits();
        } else {
            return false;
        }
        if (consume('.')) {
            integral = false;
            if (!skipDigits())
                return false;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (!consume('+'))
                consume('-');
            if (!skipDigits())
                return false;
        }
        // An integer too large for 64 bits falls through to the double below: 9223372036854775807
        // stays exact, while 9223372036854775808 becomes a double.
        if (integral) {
            qlonglong n = 0;
            const auto [end, error] = std::from_chars(start, m_p, n);
            if (error == std::errc() && end == m_p) {
                value = n;
                return true;
            }
        }
        double d = 0;
        const auto [end, error] = std::from_chars(start, m_p, d);
        // A number beyond a double's range, such as 1e400, fails the whole read rather than
        // turning into infinity.
        if (error != std::errc() || end != m_p || !std::isfinite(d))
            return false;
        // As QJsonValue::toVariant: a whole number that fits is an integer.
        if (d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            value = qlonglong(d);
        else
            value = d;
        return true;
    }
    bool skipDigits()
    {
        const char *start = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p > start;
    }

    // Keys repeat in every record: share one QString per distinct key.
    bool keyString(QString &key)
    {
        if (m_p >= m_end || *m_p != '"')
            return false;
        // Top-level keys are all different.
        if (m_position < 0)
            return string(key);
        // Only plain ASCII keys without escapes are shared, as their raw bytes can then be
        // compared and converted directly. The scan uses its own pointer, so for other keys the
        // cursor still stands on the opening quote when string() takes over.
        const char *start = m_p + 1;
        const char *q = start;
        while (q < m_end && *q != '"' && *q != '\\' && uchar(*q) < 0x80)
            ++q;
        if (q < m_end && *q == '"') {
            const std::string_view raw(start, size_t(q - start));
            m_p = q + 1;
            // Records of one collection list their keys in the same order.
            const size_t slot = size_t(m_position);
            // In [{"id":1,"name":"x"},{"id":2,"name":"y"}] the second record finds id in slot 0
            // and name in slot 1 without hashing. A wrong guess only costs the lookup below.
            if (slot < m_recent.size() && m_recent[slot].first == raw) {
                key = m_recent[slot].second;
                return true;
            }
            auto it = m_keys.find(raw);
            if (it == m_keys.end())
                it = m_keys.emplace(raw, QString::fromLatin1(start, q - start)).first;
            key = it->second;
            // The cap keeps m_recent small when an object has very many members; later ones go
            // through m_keys alone.
            if (slot < 64) {
                if (slot >= m_recent.size())
                    m_recent.resize(slot + 1);
                m_recent[slot] = *it;
            }
            return true;
        }
        return string(key);
    }

    // Expects out to be empty, because runs are appended to it. Raw line breaks and other control
    // characters are kept, as only a quote or a backslash stops the scan.
    bool string(QString &out)
    {
        ++m_p;
        const char *start = m_p;
        bool ascii = true;
        while (m_p < m_end && *m_p != '"' && *m_p != '\\') {
            ascii = ascii && uchar(*m_p) < 0x80;
            ++m_p;
        }
        if (m_p >= m_end)
            return false;
        if (*m_p == '"') {
            if (!appendRaw(out, start, m_p, ascii))
                return false;
            ++m_p;
            return true;
        }
        // Escapes: built piecewise in a buffer kept from string to string, then copied at its
        // final size.
        QString &built = m_scratch;
        built.resize(0);
        if (!appendRaw(built, start, m_p, ascii))
            return false;
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '"') {
                ++m_p;
                // Assigning built itself would share its buffer, and the next string with escapes
                // would then have to detach from it.
                out = QString(built.constData(), built.size());
                return true;
            }
            if (c != '\\') {
                const char *run = m_p;
                bool runAscii = true;
                while (m_p < m_end && *m_p != '"' && *m_p != '\\') {
                    runAscii = runAscii && uchar(*m_p) < 0x80;
                    ++m_p;
                }
                if (!appendRaw(built, run, m_p, runAscii))
                    return false;
                continue;
            }
            if (++m_p >= m_end)
                return false;
            switch (*m_p++) {
            case '"':
                built += u'"';
                break;
            case '\\':
                built += u'\\';
                break;
            case '/':
                built += u'/';
                break;
            case 'b':
                built += u'\b';
                break;
            case 'f':
                built += u'\f';
                break;
            case 'n':
                built += u'\n';
                break;
            case 'r':
                built += u'\r';
                break;
            case 't':
                built += u'\t';
                break;
            case 'u': {
                char16_t unit = 0;
                if (!hex4(unit))
                    return false;
                if (QChar::isHighSurrogate(unit)) {
                    char16_t low = 0;
                    if (!literal("\\u") || !hex4(low) || !QChar::isLowSurrogate(low))
                        return false;
                    built += QChar(unit);
                    built += QChar(low);
                } else if (QChar::isLowSurrogate(unit)) {
                    return false;
                } else {
                    built += QChar(unit);
                }
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }
    bool hex4(char16_t &unit)
    {
        if (m_end - m_p < 4)
            return false;
        unsigned value = 0;
        // from_chars stops at the first character that is no hex digit, so 12g4 ends early and is
        // refused by the check on end.
        const auto [end, error] = std::from_chars(m_p, m_p + 4, value, 16);
        if (error != std::errc() || end != m_p + 4)
            return false;
        m_p += 4;
        unit = char16_t(value);
        return true;
    }
    bool appendRaw(QString &out, const char *from, const char *to, bool ascii)
    {
        if (from == to)
            return true;
        // Most strings are one run: made at their exact size rather than grown.
        if (ascii) {
            if (out.isNull())
                out = QString::fromLatin1(from, to - from);
            else
                out += QLatin1StringView(from, to - from);
            return true;
        }
        // Runs are cut only at quotes and backslashes, which never occur inside a UTF-8 sequence.
        // Each run therefore decodes on its own, and a sequence left incomplete is an error.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = decoder.decode(QByteArrayView(from, to - from));
        if (decoder.hasError())
            return false;
        if (out.isNull())
            out = std::move(decoded);
        else
            out += decoded;
        return true;
    }

    const char *m_p = nullptr;
    const char *m_end = nullptr;
    int m_depth = 0;
    // The index of the key within its object, or -1 for a key of the top object; it picks the slot
    // in m_recent.
    int m_position = 0;
    QString m_scratch;
    // Both caches hold views into the text being read, so that text must outlive the Reader.
    std::vector<std::pair<std::string_view, QString>> m_recent;
    std::unordered_map<std::string_view, QString> m_keys;
};

} // namespace

// The text is read where it lies, not copied, and the callback runs before this returns. Text
// whose top level is a list or a plain value gives false without a single call.
bool JsonReader::readObject(QByteArrayView text, const MemberHandler &onMember)
{
    Reader reader(text);
    return reader.readTop(onMember);
}
