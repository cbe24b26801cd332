#include "model/ModuleDecoder.h"

#include "platform/Json.h"
#include "platform/JsonReader.h"

#include <QJsonObject>

namespace {

// "QX" + record name + "[" + digits + "]": the record name and the identifier, or false.
bool splitKeyedName(const QString &key, QString *recordName, QString *identifier)
{
    if (key.size() < 6 || !key.startsWith(QLatin1String("QX")) || !key.endsWith(u']'))
        return false;
    const qsizetype open = key.lastIndexOf(u'[');
    if (open <= 2 || open + 1 >= key.size() - 1)
        return false;
    for (qsizetype i = open + 1; i < key.size() - 1; ++i) {
        if (key[i] < u'0' || key[i] > u'9')
            return false;
    }
    *recordName = key.mid(2, open - 2);
    *identifier = key.mid(open + 1, key.size() - open - 2);
    return true;
}

// Null, false, zero and empty text decode to an empty record, not to an error.
bool isEmptyValue(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == "null" || trimmed == "false" || trimmed == "0";
}

QJsonObject parseObject(const QByteArray &text, bool *ok)
{
    QString error;
    const QJsonDocument document = Json::parse(text, &error);
    if (ok)
        *ok = error.isEmpty();
    return document.object();
}

// Regroups keyed records as they come; the collections join the result at the end.
class Regrouper
{
public:
    // False when a keyed record repeats: the result would depend on which copy wins.
    bool add(QString &&key, QVariant &&value)
    {
        if (!splitKeyedName(key, &m_recordName, &m_identifier)) {
            m_result.insert(key, std::move(value));
            return true;
        }
        const QString collection = m_recordName.toLower();
        auto it = m_maps.find(collection);
        if (it == m_maps.end()) {
            it = m_maps.insert(collection, {});
            m_order.append(collection);
        }
        if (it->contains(m_identifier))
            return false;
        if (value.typeId() != QMetaType::QVariantMap)
            value = QVariantMap();
        static_cast<QVariantMap *>(value.data())->insert(QStringLiteral("id"), m_identifier);
        it->insert(m_identifier, value);
        m_lists[collection].append(std::move(value));
        return true;
    }

    QVariantMap take()
    {
        for (const QString &collection : std::as_const(m_order)) {
            m_result.insert(collection, std::move(m_maps[collection]));
            m_result.insert(collection + QLatin1String("Array"), std::move(m_lists[collection]));
        }
        return std::move(m_result);
    }

private:
    QVariantMap m_result;
    QHash<QString, QVariantMap> m_maps;
    QHash<QString, QVariantList> m_lists;
    QStringList m_order;
    QString m_recordName;
    QString m_identifier;
};

} // namespace

QVariantMap ModuleDecoder::decodePlain(const QByteArray &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (isEmptyValue(text))
        return {};
    QVariantMap result;
    if (JsonReader::readObject(
            text, [&](QString &&key, QVariant &&value) { result.insert(key, std::move(value)); })) {
        return result;
    }
    return parseObject(text, ok).toVariantMap();
}

QVariantMap ModuleDecoder::decode(const QByteArray &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (isEmptyValue(text))
        return {};
    {
        Regrouper fast;
        bool unique = true;
        if (JsonReader::readObject(text,
                                   [&](QString &&key, QVariant &&value) {
                                       unique
                                           = fast.add(std::move(key), std::move(value)) && unique;
                                   })
            && unique) {
            return fast.take();
        }
    }
    // Qt's parser has the last word on what the fast reader declined, and on which copy of a
    // repeated key counts.
    const QJsonObject object = parseObject(text, ok);
    Regrouper regrouper;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        regrouper.add(it.key(), it.value().toVariant());
    return regrouper.take();
}
