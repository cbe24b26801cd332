#pragma once

#include <QNetworkAccessManager>

class QNetworkDiskCache;

// The network manager of picture loads from feeds, with one bounded disk cache in application
// storage. A picture found in the cache is taken from it without asking the server again: feed
// pictures keep their address for as long as they show the same thing, and a fan offline still
// sees the pictures seen before.
class PictureNetwork : public QNetworkAccessManager
{
    Q_OBJECT

public:
    static inline const QString CACHE_DIR = QStringLiteral("pictures");
    // Large enough for every thumbnail of the albums and a few hundred full-size photos, small
    // enough for a phone's application storage; the least recently used files go first.
    static constexpr qint64 DEFAULT_MAX_BYTES = 100LL * 1024 * 1024;

    explicit PictureNetwork(const QString &storageDir, qint64 maxBytes = DEFAULT_MAX_BYTES,
                            QObject *parent = nullptr);

    [[nodiscard]] QNetworkDiskCache *diskCache() const { return m_cache; }
    // Whether the picture at the address is held on disk.
    [[nodiscard]] bool holds(const QUrl &url) const;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    QNetworkDiskCache *m_cache = nullptr;
};
