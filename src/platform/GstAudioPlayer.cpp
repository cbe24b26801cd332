#include "platform/GstAudioPlayer.h"

#include "platform/GstLibrary.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QThread>

#include <utility>

Q_LOGGING_CATEGORY(lcAudio, "velmora.audio", QtInfoMsg)
// The buffering percentage of the stream, as GStreamer reports it.
Q_LOGGING_CATEGORY(lcBuffering, "velmora.audio.buffering", QtInfoMsg)

namespace {

// playbin's GstPlayFlags: sound alone, with its own volume.
constexpr int kPlayAudio = 0x02;
constexpr int kPlaySoftVolume = 0x10;
// How often the position is read while asked to play: the progress the timeout watches.
constexpr int kProgressIntervalMs = 100;
// How long the position stands still before a sound whose successor cannot play counts as
// played out.
constexpr int kPlayedOutMs = 3 * kProgressIntervalMs;

// GStreamer, loaded and set up once per process; null with the reason when it cannot be.
const GstLibrary *gstreamer(QString *error)
{
    static QString reason;
    static const GstLibrary *const ready = []() -> const GstLibrary * {
        const GstLibrary *gst = GstLibrary::load(&reason);
        if (!gst)
            return nullptr;
        GError *failure = nullptr;
        if (gst->gst_init_check(nullptr, nullptr, &failure))
            return gst;
        reason = QStringLiteral("GStreamer: ")
            + QString::fromUtf8(failure ? failure->message : "cannot be set up");
        gst->g_clear_error(&failure);
        return nullptr;
    }();
    if (!ready)
        *error = reason;
    return ready;
}

qint64 toMs(gint64 nanoseconds)
{
    return nanoseconds / GST_MSECOND;
}

// What playbin is given for a sound: a feed of our own for HTTP(S), the URL itself otherwise.
QByteArray playbinUri(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return QByteArrayLiteral("appsrc://");
    return url.toEncoded();
}

} // namespace

GstAudioPlayer::GstAudioPlayer(QNetworkAccessManager *network, QObject *parent)
    : AudioPlayer(parent), m_network(network)
{
    m_busPoll.setInterval(10);
    connect(&m_busPoll, &QTimer::timeout, this, &GstAudioPlayer::readBus);
    m_watchdog.setInterval(kProgressIntervalMs);
    connect(&m_watchdog, &QTimer::timeout, this, &GstAudioPlayer::checkProgress);
}

GstAudioPlayer::~GstAudioPlayer()
{
    if (!m_pipeline)
        return;
    m_gst->g_signal_handlers_disconnect_matched(m_pipeline, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                nullptr, this);
    m_gst->gst_element_set_state(m_pipeline, GST_STATE_NULL);
    delete m_busNotifier;
    m_gst->gst_object_unref(m_bus);
    m_gst->gst_object_unref(m_pipeline);
}

void GstAudioPlayer::prepare()
{
    if (m_pipeline || !m_unavailable.isEmpty())
        return;
    m_gst = gstreamer(&m_unavailable);
    if (!m_gst) {
        qCWarning(lcAudio).noquote() << "no sound:" << m_unavailable;
        return;
    }
    GstElement *playbin = m_gst->gst_element_factory_make("playbin", "velmora-player");
    if (!playbin) {
        m_unavailable = QStringLiteral("no GStreamer playbin (gstreamer1.0-plugins-base)");
        qCWarning(lcAudio).noquote() << "no sound:" << m_unavailable;
        return;
    }
    m_pipeline = static_cast<GstElement *>(m_gst->gst_object_ref_sink(playbin));
    GstElement *sink = m_gst->gst_element_factory_make("pulsesink", nullptr);
    if (!sink) {
        qCInfo(lcAudio) << "no PulseAudio sink (gstreamer1.0-plugins-good): the default one plays";
        sink = m_gst->gst_element_factory_make("autoaudiosink", nullptr);
    }
    if (sink)
        m_gst->g_object_set(m_pipeline, "audio-sink", sink, nullptr);
    m_gst->g_object_set(m_pipeline, "flags", kPlayAudio | kPlaySoftVolume, "volume",
                        double(m_volume), nullptr);
    m_gst->g_signal_connect_data(m_pipeline, "about-to-finish",
                                 G_CALLBACK(&GstAudioPlayer::aboutToFinish), this, nullptr,
                                 GConnectFlags(0));
    m_gst->g_signal_connect_data(m_pipeline, "source-setup",
                                 G_CALLBACK(&GstAudioPlayer::sourceSetup), this, nullptr,
                                 GConnectFlags(0));

    // The bus wakes the Qt event loop through its descriptor; where it has none, it is polled.
    m_bus = m_gst->gst_element_get_bus(m_pipeline);
    GPollFD fd {-1, 0, 0};
    m_gst->gst_bus_get_pollfd(m_bus, &fd);
    if (fd.fd >= 0) {
        m_busNotifier = new QSocketNotifier(fd.fd, QSocketNotifier::Read, this);
        connect(m_busNotifier, &QSocketNotifier::activated, this, &GstAudioPlayer::readBus);
    } else {
        m_busPoll.start();
    }
    // The sink reaches the sound server now, not at the first play.
    m_gst->gst_element_set_state(m_pipeline, GST_STATE_READY);
    qCDebug(lcAudio) << "pipeline ready";
}

void GstAudioPlayer::sourceSetup(GstElement *, GstElement *source, void *self)
{
    // Called on the thread that made the source: this one for a load, a streaming thread for
    // the sound handed over.
    auto *player = static_cast<GstAudioPlayer *>(self);
    const GstLibrary *gst = player->m_gst;
    if (!gst->g_type_check_instance_is_a(reinterpret_cast<GTypeInstance *>(source),
                                         gst->gst_app_src_get_type()))
        return;
    const std::shared_ptr<StreamFeed::Gate> gate = StreamFeed::attach(gst, source);
    QUrl url;
    bool next = false;
    int epoch = 0;
    {
        QMutexLocker lock(&player->m_nextLock);
        url = player->m_fed;
        next = player->m_handedOver;
        epoch = player->m_epoch;
    }
    if (QThread::currentThread() == player->thread()) {
        player->adopt(source, gate, url, next, epoch);
        return;
    }
    std::shared_ptr<GstElement> held(static_cast<GstElement *>(gst->gst_object_ref(source)),
                                     gst->gst_object_unref);
    QMetaObject::invokeMethod(
        player,
        [player, held, gate, url, next, epoch] {
            player->adopt(held.get(), gate, url, next, epoch);
        },
        Qt::QueuedConnection);
}

void GstAudioPlayer::adopt(GstElement *appsrc, const std::shared_ptr<StreamFeed::Gate> &gate,
                           const QUrl &url, bool next, int epoch)
{
    // An appsrc of a pipeline since stopped by a load or a failure feeds nothing.
    if (epoch != m_epoch)
        return;
    auto *feed = new StreamFeed(m_gst, static_cast<GstElement *>(m_gst->gst_object_ref(appsrc)),
                                gate, url, m_network, this);
    connect(feed, &StreamFeed::failed, this,
            [this, feed](const QString &reason) { onFeedFailed(feed, reason); });
    connect(feed, &StreamFeed::bufferingProgress, this,
            [this, feed](int percent) { onFeedBuffering(feed, percent); });
    // The sound handed over becomes the loaded one when it starts, which it may have done by
    // now; until then the one playing keeps its own buffering.
    bool waiting = false;
    {
        QMutexLocker lock(&m_nextLock);
        waiting = next && m_handedOver;
    }
    StreamFeed *&slot = waiting ? m_nextFeed : m_feed;
    delete slot;
    slot = feed;
}

void GstAudioPlayer::onFeedBuffering(StreamFeed *feed, int percent)
{
    qCDebug(lcBuffering) << "buffering" << percent << "%" << feed->url();
    // The next sound buffers ahead while the current one plays on.
    if (feed != m_feed || m_failed)
        return;
    followBuffering(percent < 100);
}

void GstAudioPlayer::onFeedFailed(StreamFeed *feed, const QString &reason)
{
    if (feed == m_nextFeed)
        holdNextFailure(reason);
    else
        fail(reason);
}

bool GstAudioPlayer::isHandedOver() const
{
    QMutexLocker lock(&m_nextLock);
    return m_handedOver;
}

void GstAudioPlayer::holdNextFailure(const QString &reason)
{
    if (m_nextFailed || m_failed)
        return;
    m_nextFailed = true;
    if (StreamFeed *feed = std::exchange(m_nextFeed, nullptr)) {
        feed->disconnect(this);
        feed->deleteLater();
    }
    qCInfo(lcAudio).noquote() << "the next sound cannot be streamed:" << reason
                              << "- the one playing plays out first";
}

void GstAudioPlayer::dropFeeds()
{
    for (StreamFeed *feed : {std::exchange(m_feed, nullptr), std::exchange(m_nextFeed, nullptr)}) {
        if (!feed)
            continue;
        // Possibly in the middle of reporting to this player.
        feed->disconnect(this);
        feed->deleteLater();
    }
}

void GstAudioPlayer::aboutToFinish(GstElement *playbin, void *self)
{
    // Called on a streaming thread, while the current sound is still being played.
    auto *player = static_cast<GstAudioPlayer *>(self);
    QMutexLocker lock(&player->m_nextLock);
    if (player->m_next.isEmpty() || player->m_handedOver)
        return;
    player->m_fed = player->m_next;
    player->m_handedOver = true;
    player->m_gst->g_object_set(playbin, "uri", playbinUri(player->m_next).constData(), nullptr);
}

void GstAudioPlayer::load(const QUrl &url)
{
    prepare();
    m_wantPlaying = false;
    // What the old source still reports from here on belongs to it, not to the new one.
    m_failed = false;
    m_nextFailed = false;
    m_seekTo = -1;
    m_seeking = -1;
    m_lastPosition = 0;
    m_source = url;
    {
        QMutexLocker lock(&m_nextLock);
        m_next.clear();
        m_handedOver = false;
    }
    m_watchdog.stop();
    setBuffering(false);
    if (!m_pipeline) {
        QMetaObject::invokeMethod(
            this, [this, reason = m_unavailable] { fail(reason); }, Qt::QueuedConnection);
        return;
    }
    restart();
    qCDebug(lcAudio) << "loading" << url;
}

void GstAudioPlayer::restart()
{
    // Down to READY is synchronous: no streaming thread of the old sound runs after it, and
    // whatever it posted is dropped with the bus's queue.
    m_gst->gst_element_set_state(m_pipeline, GST_STATE_READY);
    m_gst->gst_bus_set_flushing(m_bus, TRUE);
    m_gst->gst_bus_set_flushing(m_bus, FALSE);
    m_prerolled = false;
    dropFeeds();
    {
        QMutexLocker lock(&m_nextLock);
        ++m_epoch;
        m_fed = m_source;
    }
    m_gst->g_object_set(m_pipeline, "uri", playbinUri(m_source).constData(), nullptr);
    // Loading starts now; play() only lets it sound.
    m_gst->gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
}

void GstAudioPlayer::play(qint64 positionMs)
{
    prepare();
    if (!m_pipeline || m_failed || m_source.isEmpty())
        return;
    m_wantPlaying = true;
    if (positionMs != position()) {
        if (m_prerolled)
            seekNow(positionMs);
        else
            m_seekTo = positionMs;
    }
    applyState();
    m_sinceProgress.start();
    m_progressPosition = -1;
    m_watchdog.start();
}

void GstAudioPlayer::stop()
{
    m_wantPlaying = false;
    m_watchdog.stop();
    if (m_pipeline && !m_source.isEmpty() && !m_failed)
        applyState();
}

void GstAudioPlayer::applyState()
{
    // Held paused while the stream buffers and while it waits to seek.
    const bool sound = m_wantPlaying && !m_buffering && m_seekTo < 0;
    m_gst->gst_element_set_state(m_pipeline, sound ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstAudioPlayer::seekNow(qint64 positionMs)
{
    m_seekTo = -1;
    if (m_gst->gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME,
                                       GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                                       positionMs * GST_MSECOND)) {
        m_seeking = positionMs;
        m_lastPosition = positionMs;
    } else {
        qCInfo(lcAudio) << "cannot seek to" << positionMs << "ms of" << m_source;
    }
}

qint64 GstAudioPlayer::position() const
{
    if (m_seekTo >= 0)
        return m_seekTo;
    if (m_seeking >= 0)
        return m_seeking;
    gint64 now = 0;
    if (m_pipeline && m_prerolled
        && m_gst->gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &now) && now >= 0)
        m_lastPosition = toMs(now);
    return m_lastPosition;
}

qint64 GstAudioPlayer::duration() const
{
    gint64 length = 0;
    if (m_pipeline && m_prerolled
        && m_gst->gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &length) && length >= 0)
        return toMs(length);
    return -1;
}

void GstAudioPlayer::setVolume(qreal volume)
{
    m_volume = volume;
    if (m_pipeline)
        m_gst->g_object_set(m_pipeline, "volume", double(volume), nullptr);
}

void GstAudioPlayer::setNext(const QUrl &url)
{
    QMutexLocker lock(&m_nextLock);
    // Once handed over it is the pipeline's; the one after it is set when it has taken over.
    if (!m_handedOver)
        m_next = url;
}

void GstAudioPlayer::readBus()
{
    if (!m_bus)
        return;
    while (GstMessage *message = m_gst->gst_bus_pop(m_bus)) {
        handle(message);
        m_gst->gst_mini_object_unref(GST_MINI_OBJECT_CAST(message));
        // A handler may have loaded another sound and flushed what was queued.
        if (!m_bus)
            return;
    }
}

void GstAudioPlayer::handle(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
        onError(message);
        break;
    case GST_MESSAGE_EOS:
        if (m_wantPlaying && !m_failed)
            reportEnd();
        break;
    case GST_MESSAGE_BUFFERING: {
        gint percent = 100;
        m_gst->gst_message_parse_buffering(message, &percent);
        qCDebug(lcBuffering) << "buffering" << percent << "%" << m_source;
        followBuffering(percent < 100);
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) != GST_OBJECT_CAST(m_pipeline))
            break;
        m_prerolled = true;
        m_seeking = -1;
        if (m_seekTo >= 0) {
            seekNow(m_seekTo);
            applyState();
        }
        break;
    case GST_MESSAGE_STREAM_START: {
        bool advancedNow = false;
        {
            QMutexLocker lock(&m_nextLock);
            if (m_handedOver) {
                m_handedOver = false;
                m_source = m_next;
                m_next.clear();
                advancedNow = true;
            }
        }
        if (advancedNow) {
            m_lastPosition = 0;
            delete m_feed;
            m_feed = std::exchange(m_nextFeed, nullptr);
            followBuffering(m_feed && m_feed->isBuffering());
            qCDebug(lcAudio) << "handed over to" << m_source;
            Q_EMIT advanced();
        }
        break;
    }
    default:
        break;
    }
}

void GstAudioPlayer::onError(GstMessage *message)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    m_gst->gst_message_parse_error(message, &error, &debug);
    const QString reason = QString::fromUtf8(error ? error->message : "unknown error");
    qCDebug(lcAudio).noquote() << "pipeline error:" << reason << (debug ? debug : "");
    m_gst->g_clear_error(&error);
    m_gst->g_free(debug);
    // Before the sound handed over takes over, only it is still being read and decoded.
    if (isHandedOver())
        holdNextFailure(reason);
    else
        fail(reason);
}

void GstAudioPlayer::checkProgress()
{
    if (!m_wantPlaying || m_failed)
        return;
    const qint64 now = position();
    if (now != m_progressPosition) {
        m_progressPosition = now;
        m_sinceProgress.start();
        return;
    }
    if (m_nextFailed && !m_buffering && m_sinceProgress.elapsed() >= kPlayedOutMs) {
        reportEnd();
        return;
    }
    if (m_sinceProgress.elapsed() >= m_timeoutMs)
        fail(QStringLiteral("no sound for %1 ms").arg(m_timeoutMs));
}

void GstAudioPlayer::reportEnd()
{
    m_wantPlaying = false;
    m_watchdog.stop();
    setBuffering(false);
    qCDebug(lcAudio) << "ended" << m_source;
    Q_EMIT finished();
}

void GstAudioPlayer::followBuffering(bool buffering)
{
    if (buffering == m_buffering)
        return;
    setBuffering(buffering);
    if (!m_failed)
        applyState();
}

void GstAudioPlayer::setBuffering(bool buffering)
{
    if (buffering == m_buffering)
        return;
    m_buffering = buffering;
    Q_EMIT bufferingChanged(buffering);
}

void GstAudioPlayer::fail(const QString &reason)
{
    // GStreamer may report one fault several times.
    if (m_failed)
        return;
    m_failed = true;
    m_wantPlaying = false;
    m_watchdog.stop();
    setBuffering(false);
    if (m_pipeline) {
        // Nothing of it plays on, and nothing it still posts is reported.
        m_gst->gst_element_set_state(m_pipeline, GST_STATE_READY);
        m_gst->gst_bus_set_flushing(m_bus, TRUE);
        m_gst->gst_bus_set_flushing(m_bus, FALSE);
        m_prerolled = false;
        dropFeeds();
        QMutexLocker lock(&m_nextLock);
        ++m_epoch;
    }
    qCInfo(lcAudio).noquote() << "stream failed:" << reason;
    Q_EMIT failed(reason);
}
