#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

// The Qt Multimedia (GStreamer) pipeline behind MediaAudioPlayer. It lives in a library of its
// own, loaded when the first sound is prepared: linked into the application, Qt Multimedia would
// bring the sound server's client and every codec library into each start.
class MediaBackend
{
public:
    struct Listener
    {
        std::function<void()> ended; // the sound played to its end
        std::function<void(const QString &)> failed; // not a sound, or the stream broke
    };

    virtual ~MediaBackend() = default;

    virtual void setSource(const QUrl &url) = 0;
    [[nodiscard]] virtual QUrl source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual qint64 position() const = 0;
    virtual void setPosition(qint64 positionMs) = 0;
    virtual void setVolume(float volume) = 0;
    // The QMediaPlayer itself, for whoever watches the pipeline.
    [[nodiscard]] virtual QObject *mediaPlayer() = 0;

    // Loads the library on first use and makes a pipeline; null, with the reason, when the
    // library cannot be loaded.
    static std::unique_ptr<MediaBackend> create(const Listener &listener, QString *error);
};

// What the library exports.
extern "C" {
using MediaBackendFactory = MediaBackend *(*)(const MediaBackend::Listener *listener);
}
#define VELMORA_MEDIA_BACKEND_FACTORY "velmora_create_media_backend"
