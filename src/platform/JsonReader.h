#pragma once

#include <QByteArrayView>
#include <QList>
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

    // The top-level object's members cut into runs of consecutive members, each run at least
    // runBytes long but the last, without the commas between runs; empty when the text's
    // brackets and strings do not even close. Nothing else is checked: read each run with
    // readMembers, and where one fails, ask readObject for the whole text.
    [[nodiscard]] static QList<QByteArrayView> splitMembers(QByteArrayView text,
                                                            qsizetype runBytes);
    // Calls onMember for each member of one run, in order. False when the run is not members
    // this reader accepts, separated by commas.
    static bool readMembers(QByteArrayView run, const MemberHandler &onMember);
};
