#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// JSON as the content server and the outside services write it: raw line breaks may stand
// inside strings and are kept as part of the value.
namespace Json {

// A null document and a message in error when the text is not JSON.
QJsonDocument parse(const QByteArray &text, QString *error = nullptr);

// JSON text in which every character outside US-ASCII is a \u escape and slashes are escaped,
// so it survives being written as US-ASCII.
QByteArray toAscii(const QJsonDocument &document);

} // namespace Json
