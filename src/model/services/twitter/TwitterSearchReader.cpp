/*
 * Extracts the results list from a search answer. A member-by-member reader goes first, and the
 * general JSON parser is used only when that reader reports failure.
 */
#include "model/services/twitter/TwitterSearchReader.h"

#include "platform/Json.h"
#include "platform/JsonReader.h"

#include <QJsonObject>

namespace {
const QString kResults = QStringLiteral("results");
} // namespace

std::optional<QVariantList> TwitterSearchReader::results(const QByteArray &body)
{
    std::optional<QVariantList> found;
    const bool read = JsonReader::readObject(body, [&found](QString &&key, QVariant &&value) {
        if (key == kResults && value.typeId() == QMetaType::QVariantList)
            found = value.toList();
    });
    // An object that was read but holds no results list returns nullopt here, without a second
    // parse. After a failed read, a list already found is dropped.
    if (read)
        return found;
    const QJsonDocument document = Json::parse(body);
    const QJsonValue results = document.object().value(kResults);
    if (!results.isArray())
        return std::nullopt;
    return results.toArray().toVariantList();
}
