/*
 * Gives picture loads a network manager whose disk cache stays inside application storage. The
 * constructor has prepareCacheDir() replace whatever stands in the folder's place, confirm the
 * path and clear links from it, and attaches a cache only when that yields a path. Otherwise the
 * manager works without one, and the notices say why.
 */
#include "platform/PictureNetwork.h"

#include "platform/Storage.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkDiskCache>

namespace {

// The cache's folders lie two levels down (data8/<c>/); its files are only ever replaced, which
// removes a link in their place rather than following it.
constexpr int FOLDER_LEVELS = 2;

// Removes every link among the entries of dir and, levels deep, of its folders.
void removeLinks(const QString &dir, int levels, QStringList *notices)
{
    // System is needed for broken links to be listed, and Hidden for names that begin with a dot.
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::AllEntries | QDir::System
                                                          | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The link test comes first because isDir() follows links: a link to a folder would
        // otherwise be entered and entries outside the cache removed.
        if (entry.isSymLink()) {
            const bool removed = QFile::remove(entry.filePath());
            notices->append(QStringLiteral("Picture cache: ")
                            + (removed ? QStringLiteral("removed the link ")
                                       : QStringLiteral("could not remove the link "))
                            + entry.filePath() + QStringLiteral(" to ") + entry.symLinkTarget());
        } else if (levels > 1 && entry.isDir()) {
            // Starting from 2, the entries of the cache folder and those of its direct folders are
            // checked, and the descent ends there.
            removeLinks(entry.filePath(), levels - 1, notices);
        }
    }
}

} // namespace

QString PictureNetwork::prepareCacheDir(const QString &storageDir, QStringList *notices)
{
    const QString base = QDir::cleanPath(QDir(storageDir).absolutePath());
    const QString path = base + u'/' + CACHE_DIR;
    const QFileInfo info(path);
    // A link is tested for by itself, since exists() is false for one whose target is gone.
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        // A link is removed itself, never what it points to.
        if (!QFile::remove(path)) {
            notices->append(QStringLiteral("Picture cache: cannot remove ") + path
                            + QStringLiteral(", no pictures are cached on disk"));
            return {};
        }
        notices->append(QStringLiteral("Picture cache: ") + path
                        + (info.isSymLink()
                               ? QStringLiteral(" was a link to ") + info.symLinkTarget()
                               : QStringLiteral(" was not a folder"))
                        + QStringLiteral("; made anew inside storage"));
    }
    // mkpath() also succeeds when the folder is already there. The confined path must then equal
    // the plain one; any difference means no disk cache.
    if (!QDir().mkpath(path) || Storage::confine(base, CACHE_DIR) != path) {
        notices->append(
            QStringLiteral("Picture cache: ") + path
            + QStringLiteral(" is not a folder inside storage, no pictures are cached on disk"));
        return {};
    }
    // Links are cleared only after the folder is confirmed to lie inside storage, so nothing is
    // removed elsewhere.
    removeLinks(path, FOLDER_LEVELS, notices);
    return path;
}

PictureNetwork::PictureNetwork(const QString &storageDir, qint64 maxBytes, QObject *parent)
    : QNetworkAccessManager(parent)
{
    const QString dir = prepareCacheDir(storageDir, &m_notices);
    if (dir.isEmpty())
        return;
    m_cache = new QNetworkDiskCache(this);
    m_cache->setCacheDirectory(dir);
    m_cache->setMaximumCacheSize(maxBytes);
    setCache(m_cache);
}

bool PictureNetwork::holds(const QUrl &url) const
{
    // Tells whether a copy is held, not whether it is still fresh; without a disk cache the answer
    // is false.
    return m_cache && m_cache->metaData(url).isValid();
}
