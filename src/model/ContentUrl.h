#pragma once

#include <QString>

// The module directory's name in the install and storage folders, the prefix of the content
// URLs that point into it, and where such a URL's file is.
namespace ContentUrl {

inline const QString PREFIX = QStringLiteral("qxconfig:///");
inline const QString ASSETS_DIR = QStringLiteral("assets/");

// The URL's path in the module directory: the text with its first prefix removed.
[[nodiscard]] QString path(const QString &contentUrl);
// The file a content URL names in a module directory (a four-slash URL names the same one);
// empty when there is no URL or the file would lie outside the directory.
[[nodiscard]] QString fileInFolder(const QString &moduleDir, const QString &contentUrl);
// The file in the module directory of storageDir, as the store's localURL() gives it, for a
// worker without the store.
[[nodiscard]] QString localFile(const QString &storageDir, const QString &contentUrl);

} // namespace ContentUrl
