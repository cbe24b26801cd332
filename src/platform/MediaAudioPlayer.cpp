/*
 * Plays one source at a time through a backend that prepare() makes on demand, and turns the
 * backend's callbacks into finished() and failed(). m_playing holds what the caller last asked
 * for, so an end is passed on only while playback is wanted. m_failed lets one failure through per
 * load() and blocks play() until the next load().
 */
#include "platform/MediaAudioPlayer.h"

#include "platform/MediaBackend.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAudio, "velmora.audio", QtInfoMsg)

MediaAudioPlayer::MediaAudioPlayer(QObject *parent) : AudioPlayer(parent) { }

MediaAudioPlayer::~MediaAudioPlayer() = default;

void MediaAudioPlayer::prepare()
{
    // A failed attempt leaves its reason in m_unavailable, which keeps later calls from trying
    // again.
    if (m_backend || !m_unavailable.isEmpty())
        return;
    m_backend = MediaBackend::create(
        {[this] { onEnded(); }, [this](const QString &reason) { fail(reason); }}, &m_unavailable);
    if (!m_backend) {
        qCWarning(lcAudio).noquote() << "no sound:" << m_unavailable;
        return;
    }
    // setVolume() only stores the value while there is no backend, so it is applied here.
    m_backend->setVolume(float(m_volume));
}

QObject *MediaAudioPlayer::mediaPlayer()
{
    prepare();
    return m_backend ? m_backend->mediaPlayer() : nullptr;
}

QUrl MediaAudioPlayer::source() const
{
    return m_backend ? m_backend->source() : QUrl();
}

qint64 MediaAudioPlayer::position() const
{
    return m_backend ? m_backend->position() : 0;
}

void MediaAudioPlayer::setVolume(qreal volume)
{
    m_volume = volume;
    if (m_backend)
        m_backend->setVolume(float(volume));
}

void MediaAudioPlayer::load(const QUrl &url)
{
    prepare();
    m_playing = false;
    // What the old source still reports from here on belongs to it, not to the new one.
    m_failed = false;
    if (!m_backend) {
        // Queued, so failed() reaches the caller after load() has returned; the call is dropped if
        // the player is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, reason = m_unavailable] { fail(reason); }, Qt::QueuedConnection);
        return;
    }
    m_backend->stop();
    m_backend->setSource(url);
    qCDebug(lcAudio) << "loading" << url;
}

void MediaAudioPlayer::play(qint64 positionMs)
{
    prepare();
    if (!m_backend || m_failed)
        return;
    // Resuming where the sound was paused needs no seek.
    if (m_backend->position() != positionMs)
        m_backend->setPosition(positionMs);
    m_playing = true;
    m_backend->play();
}

void MediaAudioPlayer::stop()
{
    m_playing = false;
    if (m_backend && m_backend->isPlaying())
        m_backend->pause();
}

void MediaAudioPlayer::onEnded()
{
    if (!m_playing)
        return;
    m_playing = false;
    Q_EMIT finished();
}

void MediaAudioPlayer::fail(const QString &reason)
{
    // GStreamer may report one failure several times and leave the state at playing.
    if (m_failed)
        return;
    // Set before the backend is stopped, so a failure reported from within stop() returns at the
    // check above.
    m_failed = true;
    m_playing = false;
    if (m_backend)
        m_backend->stop();
    qCInfo(lcAudio).noquote() << "stream failed:" << reason;
    Q_EMIT failed(reason);
}
