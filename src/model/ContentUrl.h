#pragma once

#include <QString>

// The module directory's name in the install and storage folders, and the prefix of the
// content URLs that point into it.
namespace ContentUrl {

inline const QString PREFIX = QStringLiteral("qxconfig:///");
inline const QString ASSETS_DIR = QStringLiteral("assets/");

} // namespace ContentUrl
