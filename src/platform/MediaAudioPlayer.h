#pragma once

#include "platform/AudioPlayer.h"

#include <memory>

class MediaBackend;

// The player over Qt Multimedia (GStreamer): streams while it loads, seeks over byte ranges.
// A stop only pauses the pipeline, so a resume at the same place needs no new connection.
// The pipeline loads the media libraries and reaches the sound server when it is made, so it is
// made on first use, or earlier by prepare(), not with the player.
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

    // Whether the pipeline exists yet.
    [[nodiscard]] bool isPrepared() const { return m_backend != nullptr; }
    // The pipeline's QMediaPlayer, made on the first call; null when the media library is
    // missing.
    [[nodiscard]] QObject *mediaPlayer();

private:
    void onEnded();
    void fail(const QString &reason);

    std::unique_ptr<MediaBackend> m_backend;
    QString m_unavailable; // why the pipeline could not be made
    qreal m_volume = 1.0;
    bool m_playing = false;
    bool m_failed = false;
};
