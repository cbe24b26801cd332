#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// Turns a module file's text into a record, regrouping keyed records such as "QXAlbum[5062]"
// into a map by identifier ("album") and a list ("albumArray").
class ModuleDecoder
{
public:
    ModuleDecoder() = delete;

    // An empty record for null, false, zero or empty text. ok is false for text that is not JSON
    // or nests deeper than Json::MAX_DEPTH (then the record is empty too).
    static QVariantMap decode(const QByteArray &text, bool *ok = nullptr);
    // Plain JSON, no regrouping (the package and app modules' first reading).
    static QVariantMap decodePlain(const QByteArray &text, bool *ok = nullptr);
};
