#pragma once

#include <QNetworkAccessManager>
#include <QStringList>

class QNetworkDiskCache;

// The network manager of picture loads from feeds, with one bounded disk cache in application
// storage. Qt's cache honours the server's headers: a fresh copy is used without asking, a stale
// one is revalidated, a "no-store" answer is never written. When the server cannot be reached,
// LoaderItem falls back to the copy held here, however old, so pictures seen before still show
// offline. The cache folder is confined to storage like every other storage path: a link in its
// place or among its folders is removed (never followed) and the folder made anew inside
// storage, so no cache file is ever written elsewhere.
class PictureNetwork : public QNetworkAccessManager
{
    Q_OBJECT

public:
    static inline const QString CACHE_DIR = QStringLiteral("pictures");
    // Every thumbnail of the albums and a few hundred full-size photos, yet small for a phone's
    // application storage; the least recently used files go first.
    static constexpr qint64 DEFAULT_MAX_BYTES = 100LL * 1024 * 1024;

    explicit PictureNetwork(const QString &storageDir, qint64 maxBytes = DEFAULT_MAX_BYTES,
                            QObject *parent = nullptr);

    [[nodiscard]] QNetworkDiskCache *diskCache() const { return m_cache; }
    // What making the cache folder found and mended, for the application's log; empty when it
    // was as it should be.
    [[nodiscard]] QStringList notices() const { return m_notices; }
    // Makes storageDir/pictures a real folder with no link in it down to the cache's own
    // folders; its path, or empty when it cannot be (then nothing is cached on disk).
    [[nodiscard]] static QString prepareCacheDir(const QString &storageDir, QStringList *notices);
    // Whether a copy of the picture at the address is held on disk.
    [[nodiscard]] bool holds(const QUrl &url) const;

private:
    QNetworkDiskCache *m_cache = nullptr;
    QStringList m_notices;
};
