/*
 * Serialises a JSON object by hand, because the required layout differs from what QJsonDocument
 * produces. ModuleWriter::write lays out the top level and hands each value to appendValue, which
 * recurses through objects and arrays and sends strings and keys to appendString. All of them
 * append to one shared buffer, so output order is call order.
 */
#include "ModuleWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

void appendString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'/':
            out += "\\/";
            break;
        case u'\n':
            out += '\n';
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u >= 0x80) {
                char buffer[8];
                qsnprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u));
                out += buffer;
            } else {
                out += char(u);
            }
        }
    }
    out += '"';
}

void appendValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out += '{';
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, it.key());
            out += ':';
            appendValue(out, it.value());
        }
        out += '}';
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out += ',';
            appendValue(out, array.at(i));
        }
        out += ']';
        break;
    }
    case QJsonValue::String:
        appendString(out, value.toString());
        break;
    case QJsonValue::Double: {
        // Qt's own number form: integers without a fraction, others in their shortest form.
        const QByteArray text = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
        // A number is wrapped in an array to get a document, and the brackets are cut off again:
        // "[12]" becomes "12".
        out += text.mid(1, text.size() - 2);
        break;
    }
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    }
}

} // namespace

QByteArray ModuleWriter::write(const QJsonObject &module)
{
    QByteArray out = "{";
    bool first = true;
    for (auto it = module.begin(); it != module.end(); ++it) {
        // The separator precedes each entry, so no comma trails the last one. An empty module
        // gives "{", a line break and "}".
        out += first ? "\n" : ",\n";
        first = false;
        appendString(out, it.key());
        out += ':';
        appendValue(out, it.value());
    }
    out += "\n}\n";
    return out;
}
