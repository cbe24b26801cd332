#pragma once

#include <QByteArray>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include "platform/ClaimableTask.h"
#include "platform/PictureDecode.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkReply;

// One named load: a local file or an HTTP GET. A load ends exactly once, with completed() or
// failed(); a cancelled load ends silently.
class LoaderItem : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Text, Bytes, Image, Sound };
    enum class State { Pending, Loading, Loaded, Failed, Cancelled };

    LoaderItem(Kind kind, QUrl url, QString name, QObject *parent = nullptr);
    ~LoaderItem() override;

    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isLoaded() const { return m_state == State::Loaded; }
    [[nodiscard]] bool hasFailed() const { return m_state == State::Failed; }
    [[nodiscard]] bool hasEnded() const
    {
        return m_state == State::Loaded || m_state == State::Failed;
    }
    // Why the load failed, for diagnostics.
    [[nodiscard]] QString errorString() const { return m_error; }
    // The HTTP status of the answer; 0 before one came, or when the server never answered.
    [[nodiscard]] int httpStatus() const { return m_httpStatus; }
    // The network load failed for a reason that may pass: the server never answered, or
    // answered with a fault of its own (5xx). Not for the size or the content of an answer.
    [[nodiscard]] bool failedForNow() const;

    // The bytes loaded; for a picture load, let go of once the picture is decoded.
    [[nodiscard]] QByteArray content() const { return m_content; }
    [[nodiscard]] QString text() const { return QString::fromUtf8(m_content); }
    [[nodiscard]] QImage image() const { return m_image; }
    // What the decoder made of the content; null without a decoder.
    [[nodiscard]] QVariant decoded() const { return m_decoded; }
    // Hands the decoded value over, so that the item keeps no copy of it.
    [[nodiscard]] QVariant takeDecoded() { return std::exchange(m_decoded, QVariant()); }

    static constexpr int DEFAULT_TIMEOUT_MS = 30000;

    // Whole-transfer limit for HTTP loads: a server that never answers or trickles fails the
    // load when it runs out. 0 means no limit.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    [[nodiscard]] int timeout() const { return m_timeoutMs; }
    // The last load failed because it ran out of its time.
    [[nodiscard]] bool timedOut() const { return m_timedOut; }

    // A load larger than this many bytes fails as soon as that shows, before it is all in
    // memory. 0 means no limit.
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    [[nodiscard]] qint64 maxBytes() const { return m_maxBytes; }
    // For a load that failed for its size: the size it showed (declared, or received so far
    // when it ran past the limit); 0 otherwise.
    [[nodiscard]] qint64 oversize() const { return m_oversize; }

    // Sent as "Authorization: Bearer <token>" on an HTTP load. Such a load follows no redirect
    // (it ends with the redirect's status): a redirect could carry the token to another host,
    // or lead to a login page whose HTML is no answer.
    void setBearerToken(const QString &token) { m_bearerToken = token; }

    // How a picture load decodes its picture: the box it is shown in, in device pixels, and the
    // pixel limit beyond which its header refuses it (see PictureDecode). By default at its own
    // size, within PictureDecode::DEFAULT_MAX_PIXELS.
    void setPictureRequest(const PictureDecode::Request &request) { m_picture = request; }
    [[nodiscard]] PictureDecode::Request pictureRequest() const { return m_picture; }

    // Starts the load; HTTP loads go through network. Completion always arrives later, from the
    // event loop. When the server cannot be reached (no answer at all, or none in time) and the
    // network's cache holds a copy, the load takes that copy instead.
    void load(QNetworkAccessManager *network);
    // Stops a running load without a signal; a pending load will not start.
    void cancel();
    // Takes a copy the network's cache holds without asking the server, fresh or not: for
    // pictures that never change under their address, such as photos shown again.
    void setPreferCache(bool prefer) { m_preferCache = prefer; }
    // Makes a failed load pending again, to be loaded once more.
    void rewind();
    // Ends like `other`, a load of the same address started earlier, with its outcome instead
    // of loading again: a picture shown by many rows is then read and decoded once.
    void loadSharing(LoaderItem *other);

    // Makes a value of a text or byte load's content on a worker thread, so it must use nothing
    // but its argument.
    using Decoder = std::function<QVariant(const QByteArray &content)>;
    // A load with a decoder completes once the decoder has run on its content.
    void setDecoder(Decoder decoder) { m_decoder = std::move(decoder); }
    [[nodiscard]] bool hasDecoder() const { return bool(m_decoder); }
    // For a pending load of a local file with a decoder: reads and decodes the file on a worker
    // now, beside whatever the application thread does until the load runs. The load takes that
    // work when the file then holds the same bytes, and completes at once if it is done; when
    // no worker has begun it by then, the load decodes on its own thread instead.
    void prefetch();

Q_SIGNALS:
    void completed(LoaderItem *item);
    void failed(LoaderItem *item);

private:
    [[nodiscard]] bool isLocal() const;
    [[nodiscard]] QString localPath() const;
    void loadFile();
    void get(QNetworkRequest::CacheLoadControl control);
    void onReplyFinished();
    void onProgress(qint64 received, qint64 total);
    void onReadyRead();
    // Asks the network's cache alone; false when it holds nothing or was asked already.
    bool loadFromCache();
    void finish(QByteArray content);
    struct Prefetched
    {
        bool read = false;
        QByteArray content;
        QVariant decoded;
    };
    void decodeImage();
    void decode();
    void takePrefetched();
    void complete(QVariant decoded);
    struct Outcome
    {
        bool loaded = false;
        QByteArray content;
        QImage image;
        QString error;
    };
    void endAs(const Outcome &outcome);
    void fail(const QString &reason);
    void failOversize(qint64 seen, bool atLeast);

    Kind m_kind = Kind::Bytes;
    QUrl m_url;
    QString m_name;
    State m_state = State::Pending;
    QString m_error;
    QByteArray m_content;
    int m_httpStatus = 0;
    QImage m_image;
    PictureDecode::Request m_picture;
    Decoder m_decoder;
    QVariant m_decoded;
    // The early read on the pool, which the load claims when no worker has begun it.
    std::optional<ClaimableTask<Prefetched>> m_prefetch;
    int m_timeoutMs = DEFAULT_TIMEOUT_MS;
    qint64 m_maxBytes = 0;
    qint64 m_oversize = 0;
    QString m_bearerToken;
    QByteArray m_received; // of a load with a size limit, as it arrives
    QPointer<QNetworkAccessManager> m_network;
    bool m_fromCache = false;
    bool m_timedOut = false;
    bool m_preferCache = false;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
};
