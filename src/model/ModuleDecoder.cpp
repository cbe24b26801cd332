#include "model/ModuleDecoder.h"

#include "platform/Json.h"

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

QJsonObject parseObject(const QByteArray &text, bool *ok)
{
    // Empty values decode to an empty record, not to an error.
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == "null" || trimmed == "false" || trimmed == "0") {
        if (ok)
            *ok = true;
        return {};
    }
    QString error;
    const QJsonDocument document = Json::parse(text, &error);
    if (ok)
        *ok = error.isEmpty();
    return document.object();
}

} // namespace

QVariantMap ModuleDecoder::decodePlain(const QByteArray &text, bool *ok)
{
    return parseObject(text, ok).toVariantMap();
}

QVariantMap ModuleDecoder::decode(const QByteArray &text, bool *ok)
{
    const QJsonObject object = parseObject(text, ok);
    QVariantMap result;
    QHash<QString, QVariantMap> maps;
    QHash<QString, QVariantList> lists;
    QString recordName;
    QString identifier;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        if (!splitKeyedName(key, &recordName, &identifier)) {
            result.insert(key, it.value().toVariant());
            continue;
        }
        const QString collection = recordName.toLower();
        QVariantMap record = it.value().toObject().toVariantMap();
        record.insert(QStringLiteral("id"), identifier);
        maps[collection].insert(identifier, record);
        lists[collection].append(std::move(record));
    }
    for (auto it = maps.begin(); it != maps.end(); ++it) {
        result.insert(it.key(), std::move(it.value()));
        result.insert(it.key() + QLatin1String("Array"), std::move(lists[it.key()]));
    }
    return result;
}
