/*
 * Reads JSON bodies and members with their type checked, so that wrong or missing data comes back
 * as nothing or as empty text.
 */
#include "model/services/ServiceJson.h"

#include "platform/Json.h"

#include <QStringList>

namespace ServiceJson {

std::optional<QJsonArray> array(const QByteArray &body)
{
    const QJsonDocument document = Json::parse(body);
    return document.isArray() ? std::optional<QJsonArray>(document.array()) : std::nullopt;
}

std::optional<QJsonObject> object(const QByteArray &body)
{
    const QJsonDocument document = Json::parse(body);
    return document.isObject() ? std::optional<QJsonObject>(document.object()) : std::nullopt;
}

QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

QString textAt(const QJsonObject &object, const QStringList &path)
{
    QJsonObject at = object;
    // Walks every key but the last. A step that is missing or no object becomes an empty object,
    // so the last lookup gives empty text.
    for (qsizetype i = 0; i + 1 < path.size(); ++i)
        at = at.value(path.at(i)).toObject();
    return path.isEmpty() ? QString() : text(at, path.last());
}

std::optional<double> count(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    // "1200" gives 1200, while "1.2k" or empty text fails to parse and gives nothing.
    const double parsed = value.toString().toDouble(&ok);
    return ok && value.isString() ? std::optional<double>(parsed) : std::nullopt;
}

} // namespace ServiceJson
