/*
 * Turns content URLs into file paths within a module directory, leaving the final bounds check to
 * Storage::confine().
 */
#include "model/ContentUrl.h"

#include "platform/Storage.h"

namespace {

QString replaceFirst(QString text, const QString &what, const QString &with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

namespace ContentUrl {

QString path(const QString &contentUrl)
{
    return replaceFirst(contentUrl, PREFIX, QString());
}

QString fileInFolder(const QString &moduleDir, const QString &contentUrl)
{
    if (contentUrl.isEmpty())
        return {};
    // Four slashes are first cut to three, so path() leaves a.png and not /a.png.
    return Storage::confine(moduleDir, path(replaceFirst(contentUrl, PREFIX + u'/', PREFIX)));
}

QString localFile(const QString &storageDir, const QString &contentUrl)
{
    return fileInFolder(storageDir + u'/' + ASSETS_DIR, contentUrl);
}

} // namespace ContentUrl
