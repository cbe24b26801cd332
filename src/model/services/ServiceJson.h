#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the live services' readers share: strict reads of documented members, so that a member of
// the wrong type counts as missing rather than as a number turned into text.
namespace ServiceJson {

// The body's top-level array or object; nothing when the body is not JSON of that kind.
[[nodiscard]] std::optional<QJsonArray> array(const QByteArray &body);
[[nodiscard]] std::optional<QJsonObject> object(const QByteArray &body);
// The member when it is a string, else empty.
[[nodiscard]] QString text(const QJsonObject &object, const QString &key);
// The member at a path of object keys when it is a string, else empty.
[[nodiscard]] QString textAt(const QJsonObject &object, const QStringList &path);
// A count the services write as a number or as decimal text.
[[nodiscard]] std::optional<double> count(const QJsonValue &value);

} // namespace ServiceJson
