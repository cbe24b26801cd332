/*
 * Gives the network manager a size-limited disk cache in a folder under the storage directory.
 * holds() looks only at cached metadata, so it sends no request, and a stale copy still counts.
 */
#include "platform/PictureNetwork.h"

#include <QDir>
#include <QNetworkDiskCache>

PictureNetwork::PictureNetwork(const QString &storageDir, qint64 maxBytes, QObject *parent)
    : QNetworkAccessManager(parent), m_cache(new QNetworkDiskCache(this))
{
    m_cache->setCacheDirectory(QDir(storageDir).filePath(CACHE_DIR));
    m_cache->setMaximumCacheSize(maxBytes);
    setCache(m_cache);
}

bool PictureNetwork::holds(const QUrl &url) const
{
    return m_cache->metaData(url).isValid();
}
