/*
 * Takes one load from Pending through Loading to its end: a local file is read by loadFile(), and
 * an HTTP answer is followed through onReadyRead(), onProgress() and onReplyFinished(). Both paths
 * meet in finish(), which completes at once or first has a picture or a decoder's value made. The
 * reply and worker callbacks test m_reply or m_state before acting, since a cancel can come
 * between any two of them. A running reply that is given up is disconnected before abort(), which
 * would otherwise emit finished() into onReplyFinished().
 */
#include "platform/LoaderItem.h"

#include "platform/WorkerTask.h"

#include <QAbstractNetworkCache>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using WorkerTask::whenFinished;

LoaderItem::LoaderItem(Kind kind, QUrl url, QString name, QObject *parent)
    : QObject(parent), m_kind(kind), m_url(std::move(url)), m_name(std::move(name))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        QNetworkReply *reply = m_reply;
        // Cleared before the cache is tried, because loadFromCache() stores its own new reply in
        // m_reply.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        // The cache read goes through get() and so starts the deadline anew. If that runs out too,
        // m_fromCache makes this call return false and the load fails.
        if (!loadFromCache()) {
            m_timedOut = true;
            fail(QStringLiteral("timed out after %1 ms").arg(m_timeoutMs));
        }
    });
}

LoaderItem::~LoaderItem()
{
    // The reply is a child of the network manager, not of this item, so it would go on downloading
    // after the item is gone.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void LoaderItem::load(QNetworkAccessManager *network)
{
    // A second call, or one after cancel(), does nothing; a failed item needs rewind() first.
    if (m_state != State::Pending)
        return;
    m_state = State::Loading;
    m_content.clear();
    m_image = {};
    m_decoded = {};
    m_error.clear();
    m_timedOut = false;

    const QString scheme = m_url.scheme();
    if (isLocal()) {
        // Queued so that no signal is sent before load() returns. loadFile() tests the state
        // again, as cancel() may come in between.
        QMetaObject::invokeMethod(this, &LoaderItem::loadFile, Qt::QueuedConnection);
        return;
    }
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !network) {
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("cannot load this URL")); }, Qt::QueuedConnection);
        return;
    }
    m_network = network;
    // Each load may fall back on the cache once.
    m_fromCache = false;
    get(m_preferCache ? QNetworkRequest::PreferCache : QNetworkRequest::PreferNetwork);
}

void LoaderItem::get(QNetworkRequest::CacheLoadControl control)
{
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         m_bearerToken.isEmpty() ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);
    if (!m_bearerToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_bearerToken.toUtf8());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, control);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &LoaderItem::onReplyFinished);
    // The cache fallback comes through here as well, and bytes of the reply it replaces must not
    // stand before the new ones.
    m_received.clear();
    if (m_maxBytes > 0) {
        connect(m_reply, &QNetworkReply::downloadProgress, this, &LoaderItem::onProgress);
        // Taken as it arrives and counted after decompression: a small compressed answer
        // can unpack to any size.
        connect(m_reply, &QNetworkReply::readyRead, this, &LoaderItem::onReadyRead);
    }
    if (m_timeoutMs > 0)
        m_deadline.start(m_timeoutMs);
}

bool LoaderItem::loadFromCache()
{
    // The flag is set before the second request, so a failing cache read cannot lead to another.
    // m_network is a QPointer and turns null if the manager is deleted.
    if (m_fromCache || !m_network || !m_network->cache()
        || !m_network->cache()->metaData(m_url).isValid())
        return false;
    m_fromCache = true;
    get(QNetworkRequest::AlwaysCache);
    return true;
}

void LoaderItem::cancel()
{
    // An item that has ended keeps its state and its result.
    if (m_state != State::Pending && m_state != State::Loading)
        return;
    m_state = State::Cancelled;
    m_deadline.stop();
    m_prefetch.reset();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void LoaderItem::rewind()
{
    // A cancelled item stays cancelled; only a failure can be undone.
    if (m_state == State::Failed)
        m_state = State::Pending;
}

void LoaderItem::loadSharing(LoaderItem *other)
{
    if (m_state != State::Pending || !other)
        return;
    m_state = State::Loading;
    m_content.clear();
    m_image = {};
    m_error.clear();
    const auto outcomeOf = [](const LoaderItem &item) {
        // QByteArray and QImage share their data implicitly, so an outcome given to many items
        // does not multiply the bytes.
        return Outcome {item.isLoaded(), item.m_content, item.m_image, item.m_error};
    };
    if (other->hasEnded()) {
        // Taken now: the other item may be released before the event loop runs.
        QMetaObject::invokeMethod(
            this, [this, outcome = outcomeOf(*other)] { endAs(outcome); }, Qt::QueuedConnection);
        return;
    }
    // One handler serves both signals and unhooks this item from both at the first, so a later
    // reload of the other item does not reach it.
    const auto ended = [this, outcomeOf](LoaderItem *from) {
        disconnect(from, nullptr, this, nullptr);
        endAs(outcomeOf(*from));
    };
    connect(other, &LoaderItem::completed, this, ended);
    connect(other, &LoaderItem::failed, this, ended);
}

// Carries no decoder's value over: LoaderQueue pairs only items without a decoder.
void LoaderItem::endAs(const Outcome &outcome)
{
    if (m_state != State::Loading)
        return;
    if (!outcome.loaded) {
        fail(outcome.error);
        return;
    }
    m_content = outcome.content;
    m_image = outcome.image;
    m_state = State::Loaded;
    Q_EMIT completed(this);
}

bool LoaderItem::failedForNow() const
{
    // A 503 or a refused connection (status 0) counts, a 404 does not. The size needs its own
    // test: a load stopped in onProgress() fails before its status is read, so it would pass for
    // unanswered with status 0.
    return m_state == State::Failed && !isLocal() && (m_httpStatus == 0 || m_httpStatus >= 500)
        && m_oversize == 0;
}

bool LoaderItem::isLocal() const
{
    return m_url.isLocalFile() || m_url.scheme() == QLatin1String("qrc");
}

QString LoaderItem::localPath() const
{
    // QFile wants resources with a leading colon: qrc:/a/b.json becomes :/a/b.json.
    return m_url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + m_url.path()
                                                  : m_url.toLocalFile();
}

void LoaderItem::prefetch()
{
    if (m_state != State::Pending || !m_decoder || !isLocal() || m_prefetch)
        return;
    // The task captures copies and never the item, which may be changed or deleted while a worker
    // runs. Failures are not reported from here: they leave `read` false, and loadFile() meets the
    // same problem itself.
    m_prefetch.emplace(
        [path = localPath(), maxBytes = m_maxBytes, decoder = m_decoder]() -> Prefetched {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || (maxBytes > 0 && file.size() > maxBytes))
                return {};
            QByteArray content = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return {};
            QVariant decoded = decoder(content);
            return {true, std::move(content), std::move(decoded)};
        });
    m_prefetch->start();
}

void LoaderItem::loadFile()
{
    if (m_state != State::Loading)
        return;
    QFile file(localPath());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(file.errorString());
        return;
    }
    // Checked before reading, so an oversized file is never held in memory; one of exactly the
    // limit passes.
    if (m_maxBytes > 0 && file.size() > m_maxBytes) {
        failOversize(file.size(), false);
        return;
    }
    QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the error has to be asked
    // for.
    if (file.error() != QFileDevice::NoError) {
        fail(file.errorString());
        return;
    }
    finish(std::move(bytes));
}

void LoaderItem::onProgress(qint64 received, qint64 total)
{
    // Connected only when there is a limit, so m_maxBytes is above 0 here. An unknown total is -1
    // and passes. With a limit of 1000, a declared 5000 is reported as 5000 bytes, while 1200
    // received with total -1 is reported as at least 1200.
    if (!m_reply || (received <= m_maxBytes && total <= m_maxBytes))
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_deadline.stop();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    // What shows first: the length the answer declares, or the bytes that came past the limit.
    failOversize(total > m_maxBytes ? total : received, total <= m_maxBytes);
}

void LoaderItem::onReadyRead()
{
    if (!m_reply)
        return;
    // The declared length tells before any byte is held; a compressed body's is not its own.
    const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && !m_reply->hasRawHeader("Content-Encoding")
        && declared.toLongLong() > m_maxBytes) {
        onProgress(declared.toLongLong(), declared.toLongLong());
        return;
    }
    m_received += m_reply->readAll();
    if (m_received.size() > m_maxBytes)
        onProgress(m_received.size(), -1);
}

void LoaderItem::failOversize(qint64 seen, bool atLeast)
{
    // Set before fail(), whose signal handlers may ask oversize() or failedForNow().
    m_oversize = seen;
    fail(QStringLiteral("larger than %1 bytes (%2%3 bytes)")
             .arg(m_maxBytes)
             .arg(atLeast ? QStringLiteral("at least ") : QString())
             .arg(seen));
}

void LoaderItem::onReplyFinished()
{
    QNetworkReply *reply = m_reply;
    // Cleared up front, since loadFromCache() below may put a new reply in its place.
    m_reply = nullptr;
    m_deadline.stop();
    if (!reply || m_state != State::Loading)
        return;
    reply->deleteLater();
    // An absent status converts to 0, the value that stands for no answer.
    m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (reply->error() != QNetworkReply::NoError) {
        // No status means the server never answered: offline, refused or cut off.
        const bool unanswered
            = !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        // A 404 or 503 also sets error(), but it has a status: it is an answer, and no cached copy
        // takes its place.
        if (!unanswered || !loadFromCache())
            fail(reply->errorString());
        return;
    }
    // Qt reports 4xx and 5xx as errors, handled above; this stops, for example, a 302 left
    // unfollowed because a bearer token was sent.
    if (m_httpStatus < 200 || m_httpStatus > 299) {
        fail(QStringLiteral("HTTP status %1").arg(m_httpStatus));
        return;
    }
    // Without a size limit m_received is empty and the reply still holds the whole body.
    QByteArray body = std::exchange(m_received, {}) + reply->readAll();
    // The bytes just read from the reply have not been counted yet.
    if (m_maxBytes > 0 && body.size() > m_maxBytes) {
        failOversize(body.size(), false);
        return;
    }
    // A connection closed early can end without an error; the declared length tells. Bodies
    // that Qt decompressed have another length than the one declared.
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && !reply->hasRawHeader("Content-Encoding")
        && body.size() < declared.toLongLong()) {
        fail(QStringLiteral("body cut short: %1 of %2 bytes")
                 .arg(body.size())
                 .arg(declared.toLongLong()));
        return;
    }
    finish(std::move(body));
}

void LoaderItem::finish(QByteArray content)
{
    m_content = std::move(content);
    // Tested before the decoder, so a decoder set on a picture load is not run.
    if (m_kind == Kind::Image) {
        decodeImage();
        return;
    }
    if (m_decoder) {
        decode();
        return;
    }
    m_state = State::Loaded;
    Q_EMIT completed(this);
}

void LoaderItem::decode()
{
    if (m_prefetch) {
        // A pool too busy to have begun the early read: decode here, as without one, rather
        // than wait for a turn on it.
        if (m_prefetch->claim()) {
            m_prefetch.reset();
            complete(m_decoder(m_content));
            return;
        }
        // claim() failed, so a worker has the task: its result is taken now if ready, otherwise
        // when it arrives.
        if (m_prefetch->isFinished())
            takePrefetched();
        else
            whenFinished(this, m_prefetch->future(), [this] { takePrefetched(); });
        return;
    }
    QFuture<QVariant> future = WorkerTask::run<QVariant>(
        [decoder = m_decoder, content = m_content] { return decoder(content); });
    // Taken rather than copied: whoever takes the value from the item then holds its only copy.
    whenFinished(this, future, [this, future]() mutable { complete(future.takeResult()); });
}

void LoaderItem::takePrefetched()
{
    if (m_state != State::Loading || !m_prefetch)
        return;
    Prefetched prefetched = m_prefetch->take();
    m_prefetch.reset();
    // The file changed since, or could not be read then.
    if (!prefetched.read || prefetched.content != m_content) {
        // m_prefetch is empty by now, so decode() goes on to a fresh worker run over the bytes
        // just loaded instead of coming back here.
        decode();
        return;
    }
    complete(std::move(prefetched.decoded));
}

void LoaderItem::complete(QVariant decoded)
{
    if (m_state != State::Loading)
        return;
    m_decoded = std::move(decoded);
    m_state = State::Loaded;
    Q_EMIT completed(this);
}

void LoaderItem::decodeImage()
{
    // Pictures are decoded on a worker thread: a start decodes dozens of them and the launch
    // screen should not wait for them one after another. The item completes back on its own
    // thread; a cancelled or deleted item hears nothing. The worker takes the only copy of the
    // bytes, so the encoded picture is gone once it is decoded.
    struct Decoded
    {
        QImage image;
        QString error;
    };
    QFuture<Decoded> future = WorkerTask::run<Decoded>(
        [bytes = std::exchange(m_content, {}), request = m_picture]() mutable {
            Decoded decoded;
            decoded.image = PictureDecode::decode(bytes, request, &decoded.error);
            // The captured bytes would otherwise live as long as the lambda itself.
            bytes = QByteArray();
            return decoded;
        });
    whenFinished(this, future, [this, future]() mutable {
        if (m_state != State::Loading)
            return;
        Decoded decoded = future.takeResult();
        m_image = std::move(decoded.image);
        // A null image is the sign of failure; the error text only explains it.
        if (m_image.isNull()) {
            fail(QStringLiteral("not a picture: ") + decoded.error);
            return;
        }
        m_state = State::Loaded;
        Q_EMIT completed(this);
    });
}

void LoaderItem::fail(const QString &reason)
{
    // Everything is reset before the signal, because a handler may call rewind() and load() inside
    // it, as LoaderQueue does. Nothing may follow the emit, or it would disturb the new load.
    m_state = State::Failed;
    m_error = reason;
    m_content.clear();
    m_received.clear();
    m_image = {};
    m_decoded = {};
    Q_EMIT failed(this);
}
