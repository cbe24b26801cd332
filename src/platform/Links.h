#pragma once

#include <QUrl>

// Which links the application hands to the system: the one rule both the link path (a tap on a
// link) and everything that writes a link for another program (the calendar file) follow.
namespace Links {

// http, https, mailto, tel, market, itms and itms-apps addresses, absolute and valid; a web
// address names a host ("http:/etc/passwd" would be a local file to some browsers).
[[nodiscard]] bool isOpenable(const QUrl &url);
// An openable http or https address.
[[nodiscard]] bool isOpenableWeb(const QUrl &url);

} // namespace Links
