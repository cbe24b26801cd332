#pragma once

#include "platform/AudioPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// The player over Qt Multimedia (GStreamer): streams while it loads, seeks over byte ranges.
// A stop only pauses the pipeline, so a resume at the same place needs no new connection.
class MediaAudioPlayer : public AudioPlayer
{
    Q_OBJECT

public:
    explicit MediaAudioPlayer(QObject *parent = nullptr);

    void load(const QUrl &url) override;
    [[nodiscard]] QUrl source() const override { return m_player.source(); }
    void play(qint64 positionMs) override;
    void stop() override;
    [[nodiscard]] qint64 position() const override { return m_player.position(); }
    void setVolume(qreal volume) override { m_output.setVolume(float(volume)); }
    [[nodiscard]] qreal volume() const override { return m_output.volume(); }

    [[nodiscard]] QMediaPlayer *mediaPlayer() { return &m_player; }

private:
    void onStatus(QMediaPlayer::MediaStatus status);
    void onError(QMediaPlayer::Error error, const QString &text);
    void fail(const QString &reason);

    QAudioOutput m_output;
    QMediaPlayer m_player;
    bool m_playing = false;
    bool m_failed = false;
};
