#include "platform/MediaAudioPlayer.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAudio, "velmora.audio", QtInfoMsg)

MediaAudioPlayer::MediaAudioPlayer(QObject *parent) : AudioPlayer(parent)
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &MediaAudioPlayer::onStatus);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &MediaAudioPlayer::onError);
}

void MediaAudioPlayer::load(const QUrl &url)
{
    m_playing = false;
    m_player.stop();
    // What the old source still reports from here on belongs to it, not to the new one.
    m_failed = false;
    m_player.setSource(url);
    qCDebug(lcAudio) << "loading" << url;
}

void MediaAudioPlayer::play(qint64 positionMs)
{
    if (m_failed)
        return;
    if (m_player.position() != positionMs)
        m_player.setPosition(positionMs);
    m_playing = true;
    m_player.play();
}

void MediaAudioPlayer::stop()
{
    m_playing = false;
    if (m_player.playbackState() == QMediaPlayer::PlayingState)
        m_player.pause();
}

void MediaAudioPlayer::onStatus(QMediaPlayer::MediaStatus status)
{
    qCDebug(lcAudio) << "status" << status;
    if (status == QMediaPlayer::InvalidMedia) {
        fail(m_player.errorString());
    } else if (status == QMediaPlayer::EndOfMedia && m_playing) {
        m_playing = false;
        Q_EMIT finished();
    }
}

void MediaAudioPlayer::onError(QMediaPlayer::Error error, const QString &text)
{
    if (error != QMediaPlayer::NoError)
        fail(text);
}

void MediaAudioPlayer::fail(const QString &reason)
{
    // GStreamer may report one failure several times and leave the state at playing.
    if (m_failed)
        return;
    m_failed = true;
    m_playing = false;
    m_player.stop();
    qCInfo(lcAudio).noquote() << "stream failed:" << reason;
    Q_EMIT failed(reason);
}
