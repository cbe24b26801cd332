#include "platform/MediaAudioPlayer.h"

#include <QAudioOutput>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAudio, "velmora.audio", QtInfoMsg)

MediaAudioPlayer::MediaAudioPlayer(QObject *parent) : AudioPlayer(parent) { }

MediaAudioPlayer::~MediaAudioPlayer() = default;

void MediaAudioPlayer::prepare()
{
    if (m_player)
        return;
    m_output = std::make_unique<QAudioOutput>();
    m_output->setVolume(float(m_volume));
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &MediaAudioPlayer::onStatus);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this, &MediaAudioPlayer::onError);
    qCDebug(lcAudio) << "media backend ready";
}

QMediaPlayer *MediaAudioPlayer::mediaPlayer()
{
    prepare();
    return m_player.get();
}

QUrl MediaAudioPlayer::source() const
{
    return m_player ? m_player->source() : QUrl();
}

qint64 MediaAudioPlayer::position() const
{
    return m_player ? m_player->position() : 0;
}

void MediaAudioPlayer::setVolume(qreal volume)
{
    m_volume = volume;
    if (m_output)
        m_output->setVolume(float(volume));
}

void MediaAudioPlayer::load(const QUrl &url)
{
    prepare();
    m_playing = false;
    m_player->stop();
    // What the old source still reports from here on belongs to it, not to the new one.
    m_failed = false;
    m_player->setSource(url);
    qCDebug(lcAudio) << "loading" << url;
}

void MediaAudioPlayer::play(qint64 positionMs)
{
    prepare();
    if (m_failed)
        return;
    if (m_player->position() != positionMs)
        m_player->setPosition(positionMs);
    m_playing = true;
    m_player->play();
}

void MediaAudioPlayer::stop()
{
    m_playing = false;
    if (m_player && m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
}

void MediaAudioPlayer::onStatus(QMediaPlayer::MediaStatus status)
{
    qCDebug(lcAudio) << "status" << status;
    if (status == QMediaPlayer::InvalidMedia) {
        fail(m_player->errorString());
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
    m_player->stop();
    qCInfo(lcAudio).noquote() << "stream failed:" << reason;
    Q_EMIT failed(reason);
}
