#pragma once

#include <QNetworkAccessManager>

class QNetworkDiskCache;

// The network manager of picture loads from feeds, with one bounded disk cache in application
// storage. Qt's cache honours the server's headers: a fresh copy is used without asking, a stale
// one is revalidated, a "no-store" answer is never written. When the server cannot be reached,
// LoaderItem falls back to the copy held here, however old, so pictures seen before still show
// offline.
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
    // Whether a copy of the picture at the address is held on disk.
    [[nodiscard]] bool holds(const QUrl &url) const;

private:
    QNetworkDiskCache *m_cache = nullptr;
};
