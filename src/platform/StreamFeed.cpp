#include "platform/StreamFeed.h"

#include "platform/GstLibrary.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRecursiveMutex>
#include <QRegularExpression>

#include <utility>

Q_LOGGING_CATEGORY(lcStream, "velmora.audio.stream", QtInfoMsg)

namespace {

// Bytes read from the network into one buffer of the appsrc at most.
constexpr qint64 kChunkBytes = 16 * 1024;
// The appsrc asks for more once its queue holds less than this share of its bound, so that a
// busy Qt thread does not let it run dry.
constexpr guint kRefillPercent = 50;

} // namespace

struct StreamFeed::Gate
{
    // Recursive: a push from the Qt thread reports a full queue within the same call.
    QRecursiveMutex lock;
    StreamFeed *feed = nullptr; // set and cleared on the Qt thread
    bool wanted = false; // asked for data since the queue was last full
    bool posted = false; // a call to the feed is on its way
    qint64 seekTo = -1; // the byte a seek asked for, not yet followed by the feed
    quint64 generation = 0; // seeks so far

    // Under the lock: one call at a time, however often the appsrc asks.
    void notify()
    {
        if (feed && !posted) {
            posted = true;
            QMetaObject::invokeMethod(feed, &StreamFeed::onDemand, Qt::QueuedConnection);
        }
    }

    // The appsrc's callbacks, on its streaming threads.
    static Gate &of(gpointer data) { return **static_cast<std::shared_ptr<Gate> *>(data); }
    static void needData(GstAppSrc *, guint, gpointer data)
    {
        Gate &gate = of(data);
        QMutexLocker locked(&gate.lock);
        gate.wanted = true;
        gate.notify();
    }
    static void enoughData(GstAppSrc *, gpointer data)
    {
        Gate &gate = of(data);
        QMutexLocker locked(&gate.lock);
        gate.wanted = false;
    }
    static gboolean seekData(GstAppSrc *, guint64 offset, gpointer data)
    {
        // The appsrc drops its queue once this returns; from here on only data from the byte
        // asked for is pushed.
        Gate &gate = of(data);
        QMutexLocker locked(&gate.lock);
        ++gate.generation;
        gate.seekTo = qint64(offset);
        gate.wanted = true;
        gate.notify();
        return TRUE;
    }
};

std::shared_ptr<StreamFeed::Gate> StreamFeed::attach(const GstLibrary *gst, GstElement *appsrc)
{
    auto gate = std::make_shared<Gate>();
    auto *source = reinterpret_cast<GstAppSrc *>(appsrc);
    gst->gst_app_src_set_stream_type(source, GST_APP_STREAM_TYPE_SEEKABLE);
    gst->gst_app_src_set_max_bytes(source, QUEUE_BYTES);
    gst->g_object_set(appsrc, "min-percent", kRefillPercent, nullptr);
    GstAppSrcCallbacks callbacks {};
    callbacks.need_data = &Gate::needData;
    callbacks.enough_data = &Gate::enoughData;
    callbacks.seek_data = &Gate::seekData;
    gst->gst_app_src_set_callbacks(
        source, &callbacks, new std::shared_ptr<Gate>(gate),
        [](gpointer data) { delete static_cast<std::shared_ptr<Gate> *>(data); });
    return gate;
}

StreamFeed::StreamFeed(const GstLibrary *gst, GstElement *appsrc, std::shared_ptr<Gate> gate,
                       QUrl url, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent),
      m_gst(gst),
      m_appsrc(appsrc),
      m_gate(std::move(gate)),
      m_url(std::move(url)),
      m_network(network)
{
    {
        QMutexLocker locked(&m_gate->lock);
        m_gate->feed = this;
        // What the appsrc asked before the feed existed.
        if (m_gate->wanted || m_gate->seekTo >= 0)
            m_gate->notify();
    }
    request(0);
}

StreamFeed::~StreamFeed()
{
    {
        QMutexLocker locked(&m_gate->lock);
        m_gate->feed = nullptr;
    }
    dropReply();
    m_gst->gst_object_unref(m_appsrc);
}

GstAppSrc *StreamFeed::appsrc() const
{
    return reinterpret_cast<GstAppSrc *>(m_appsrc);
}

void StreamFeed::onDemand()
{
    qint64 seekTo = -1;
    {
        QMutexLocker locked(&m_gate->lock);
        m_gate->posted = false;
        seekTo = std::exchange(m_gate->seekTo, -1);
        m_generation = m_gate->generation;
    }
    if (m_failed)
        return;
    if (seekTo >= 0) {
        // The appsrc dropped its queue and its end: it wants the stream from that byte.
        m_ended = false;
        if (seekTo != m_next || !m_reply) {
            dropReply();
            m_next = seekTo;
            if (m_size >= 0 && m_next >= m_size) {
                endStream();
                return;
            }
            qCDebug(lcStream) << "seek to byte" << m_next << "of" << m_url;
            request(m_next);
        }
    }
    pump();
}

void StreamFeed::request(qint64 from)
{
    QNetworkRequest request(m_url);
    // Ahead of the content sync's downloads on the same manager: someone is listening.
    request.setPriority(QNetworkRequest::HighPriority);
    // Byte positions must be the file's own, not those of a compressed transfer.
    request.setRawHeader("Accept-Encoding", "identity");
    if (from > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
    m_reply = m_network->get(request);
    // What the appsrc cannot take yet waits in the server and the socket, not here.
    m_reply->setReadBufferSize(QUEUE_BYTES);
    m_answered = false;
    m_asked = from;
    m_skip = 0;
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &StreamFeed::pump);
    connect(m_reply, &QIODevice::readyRead, this, &StreamFeed::pump);
    connect(m_reply, &QNetworkReply::finished, this, &StreamFeed::pump);
}

bool StreamFeed::readAnswer()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (m_reply->isFinished())
            fail(m_reply->errorString());
        return false;
    }
    qint64 start = 0;
    if (status.toInt() == 206) {
        static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-\\d+/(\\d+|\\*)$"));
        const QRegularExpressionMatch match
            = range.match(QString::fromLatin1(m_reply->rawHeader("Content-Range")).trimmed());
        if (!match.hasMatch()) {
            fail(QStringLiteral("no valid Content-Range in a partial answer"));
            return false;
        }
        start = match.captured(1).toLongLong();
        if (match.captured(2) != QLatin1String("*"))
            m_size = match.captured(2).toLongLong();
    } else if (status.toInt() == 200) {
        // The whole stream, from its first byte, whatever was asked.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            m_size = length.toLongLong();
    } else {
        fail(QStringLiteral("HTTP %1 %2")
                 .arg(status.toInt())
                 .arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return false;
    }
    if (start > m_asked) {
        fail(QStringLiteral("answered from byte %1 when asked from %2").arg(start).arg(m_asked));
        return false;
    }
    m_skip = m_asked - start;
    if (m_size >= 0)
        m_gst->gst_app_src_set_size(appsrc(), m_size);
    return true;
}

void StreamFeed::pump()
{
    if (!m_reply || m_failed)
        return;
    if (!m_answered && !(m_answered = readAnswer()))
        return;
    QMutexLocker locked(&m_gate->lock);
    // A seek the feed has not followed yet: what the reply holds is for the old place.
    if (m_gate->generation != m_generation)
        return;
    while (m_gate->wanted && m_reply->bytesAvailable() > 0) {
        if (m_skip > 0) {
            const qint64 skipped = m_reply->skip(m_skip);
            if (skipped <= 0)
                break;
            m_skip -= skipped;
            continue;
        }
        const qint64 size = qMin(m_reply->bytesAvailable(), kChunkBytes);
        GstBuffer *buffer = m_gst->gst_buffer_new_allocate(nullptr, gsize(size), nullptr);
        GstMapInfo map;
        m_gst->gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        const qint64 read = m_reply->read(reinterpret_cast<char *>(map.data), size);
        m_gst->gst_buffer_unmap(buffer, &map);
        if (read <= 0) {
            m_gst->gst_mini_object_unref(GST_MINI_OBJECT_CAST(buffer));
            break;
        }
        m_gst->gst_buffer_set_size(buffer, read);
        m_next += read;
        m_gst->gst_app_src_push_buffer(appsrc(), buffer);
    }
    const bool wanted = m_gate->wanted;
    locked.unlock();
    if (m_reply->isFinished() && m_reply->bytesAvailable() == 0)
        settle();
    checkBuffering(wanted);
}

void StreamFeed::settle()
{
    const bool whole = m_size >= 0 ? m_next >= m_size : m_reply->error() == QNetworkReply::NoError;
    const QString error = m_reply->errorString();
    dropReply();
    if (whole) {
        endStream();
        return;
    }
    if (m_retried) {
        fail(QStringLiteral("the connection was lost again (%1)").arg(error));
        return;
    }
    m_retried = true;
    qCInfo(lcStream).noquote() << "connection lost at byte" << m_next << "of"
                               << m_url.toDisplayString() << "(" << error << "): asked again";
    request(m_next);
}

void StreamFeed::endStream()
{
    QMutexLocker locked(&m_gate->lock);
    if (m_gate->generation != m_generation)
        return;
    m_gst->gst_app_src_end_of_stream(appsrc());
    m_ended = true;
}

void StreamFeed::checkBuffering(bool wanted)
{
    if (m_failed)
        return;
    const auto level = qint64(m_gst->gst_app_src_get_current_level_bytes(appsrc()));
    int percent = 0;
    if (m_ended || level >= RESUME_BYTES)
        percent = 100;
    else if (m_buffering >= 0)
        percent = int(level * 100 / RESUME_BYTES);
    else if (!wanted || level > 0)
        return;
    if ((m_buffering < 0 && percent == 100) || percent == m_buffering)
        return;
    m_buffering = percent < 100 ? percent : -1;
    Q_EMIT bufferingProgress(percent);
}

void StreamFeed::dropReply()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    // Deleting a reply cancels its request; aborting it here may be within its own report.
    m_reply->deleteLater();
    m_reply = nullptr;
}

void StreamFeed::fail(const QString &reason)
{
    if (m_failed)
        return;
    m_failed = true;
    m_buffering = -1;
    dropReply();
    qCDebug(lcStream).noquote() << "feed failed:" << reason << m_url.toDisplayString();
    Q_EMIT failed(reason);
}
