#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <functional>

// A fast reader of one JSON object straight into QVariant trees (records as QVariantMap, lists
// as QVariantList, integral numbers as qlonglong like QJsonValue::toVariant), skipping the
// QJsonDocument step. It accepts a strict subset of what Json::parse accepts (raw line breaks
// inside strings included); on anything else it gives up, and the caller asks Json::parse.
class JsonReader
{
public:
    using MemberHandler = std::function<void(QString &&key, QVariant &&value)>;

    JsonReader() = delete;

    // Calls onMember for each top-level member, in the order of the text. False when the text
    // is not an object this reader accepts; members already handed out are then to be dropped.
    static bool readObject(QByteArrayView text, const MemberHandler &onMember);
};
