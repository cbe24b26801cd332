#pragma once

#include "platform/AudioPlayer.h"

#include <QMediaPlayer>

#include <memory>

class QAudioOutput;

// The player over Qt Multimedia (GStreamer): streams while it loads, seeks over byte ranges.
// A stop only pauses the pipeline, so a resume at the same place needs no new connection.
// The Qt Multimedia objects load the media plugins and reach the sound server when they are
// made, so they are made on first use, or earlier by prepare(), not with the player.
class MediaAudioPlayer : public AudioPlayer
{
    Q_OBJECT

public:
    explicit MediaAudioPlayer(QObject *parent = nullptr);
    ~MediaAudioPlayer() override;

    void load(const QUrl &url) override;
    [[nodiscard]] QUrl source() const override;
    void play(qint64 positionMs) override;
    void stop() override;
    [[nodiscard]] qint64 position() const override;
    void setVolume(qreal volume) override;
    [[nodiscard]] qreal volume() const override { return m_volume; }
    void prepare() override;

    // Whether the Qt Multimedia objects exist yet.
    [[nodiscard]] bool isPrepared() const { return m_player != nullptr; }
    // Made on the first call.
    [[nodiscard]] QMediaPlayer *mediaPlayer();

private:
    void onStatus(QMediaPlayer::MediaStatus status);
    void onError(QMediaPlayer::Error error, const QString &text);
    void fail(const QString &reason);

    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    qreal m_volume = 1.0;
    bool m_playing = false;
    bool m_failed = false;
};
