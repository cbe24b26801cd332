#include "model/ModuleDecoder.h"

#include "platform/Json.h"
#include "platform/JsonReader.h"

#include <QJsonObject>

#include <map>
#include <vector>

namespace {

// "QX" + record name + "[" + digits + "]": the record name and the identifier, or false.
bool splitKeyedName(QStringView key, QStringView *recordName, QStringView *identifier)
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
    *recordName = key.sliced(2, open - 2);
    *identifier = key.sliced(open + 1, key.size() - open - 2);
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
        QStringView recordName;
        QStringView identifier;
        if (!splitKeyedName(key, &recordName, &identifier)) {
            m_plain.insert_or_assign(m_plain.end(), std::move(key), std::move(value));
            return true;
        }
        m_identifier = identifier.toString();
        // Records of one collection come one after another: its name is made once.
        if (recordName != m_lastRecordName) {
            m_lastRecordName = recordName.toString();
            m_collectionName = m_lastRecordName.toLower();
        }
        Collection &collection = find(m_collectionName);
        if (value.typeId() != QMetaType::QVariantMap)
            value = QVariantMap();
        static_cast<QVariantMap *>(value.data())->insert(QStringLiteral("id"), m_identifier);
        std::map<QString, QVariant> &records = collection.records;
        // Identifiers mostly come in order: then the insert at the end needs no search.
        if (records.empty() || records.rbegin()->first < m_identifier) {
            collection.list.append(value);
            records.emplace_hint(records.end(), m_identifier, std::move(value));
            return true;
        }
        if (!records.try_emplace(m_identifier, value).second)
            return false;
        collection.list.append(std::move(value));
        return true;
    }

    QVariantMap take()
    {
        QVariantMap result(std::move(m_plain));
        for (Collection &collection : m_collections) {
            result.insert(collection.name, QVariantMap(std::move(collection.records)));
            result.insert(collection.name + QLatin1String("Array"), std::move(collection.list));
        }
        return result;
    }

private:
    struct Collection
    {
        QString name;
        std::map<QString, QVariant> records;
        QVariantList list;
    };

    Collection &find(const QString &name)
    {
        if (m_current < m_collections.size() && m_collections[m_current].name == name)
            return m_collections[m_current];
        for (m_current = 0; m_current < m_collections.size(); ++m_current) {
            if (m_collections[m_current].name == name)
                return m_collections[m_current];
        }
        return m_collections.emplace_back(Collection {name, {}, {}});
    }

    std::map<QString, QVariant> m_plain;
    // In order of first appearance.
    std::vector<Collection> m_collections;
    size_t m_current = 0;
    QString m_lastRecordName;
    QString m_collectionName;
    QString m_identifier;
};

// The fast reader's result, or false when it declines the text or a keyed record repeats.
bool readFast(const QByteArray &text, QVariantMap *result)
{
    Regrouper regrouper;
    bool unique = true;
    if (!JsonReader::readObject(text,
                                [&](QString &&key, QVariant &&value) {
                                    unique
                                        = regrouper.add(std::move(key), std::move(value)) && unique;
                                })
        || !unique)
        return false;
    *result = regrouper.take();
    return true;
}

} // namespace

QVariantMap ModuleDecoder::decodePlain(const QByteArray &text, bool *ok)
{
    if (ok)
        *ok = true;
    // Neither reader descends past Json::MAX_DEPTH: the fast one declines deeper text, and
    // Json::parse refuses it before parsing.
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
    QVariantMap fast;
    if (readFast(text, &fast))
        return fast;
    // Qt's parser has the last word on what the fast reader declined, and on which copy of a
    // repeated key counts.
    const QJsonObject object = parseObject(text, ok);
    Regrouper regrouper;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        regrouper.add(it.key(), it.value().toVariant());
    return regrouper.take();
}
