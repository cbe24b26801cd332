#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Base URLs of the outside services and the pieces that go into their requests.
namespace ServiceUrl {

// The host as a base URL without a trailing "/": kept when it carries "http://" or "https://",
// else the scheme given is put before it.
[[nodiscard]] QString base(const QString &host, const QString &defaultScheme);
// Whether an application key may go to this base URL: over HTTPS, or over plain HTTP to this
// machine only.
[[nodiscard]] bool mayCarryKey(const QString &baseUrl);
// Every byte of the UTF-8 text except ASCII letters, digits and - . _ ~ as %XX: one path
// segment or one query value that cannot add parameters or leave its place.
[[nodiscard]] QString encode(const QString &text);
// An already encoded URL, taken byte for byte.
[[nodiscard]] QUrl exact(const QString &url);

} // namespace ServiceUrl
