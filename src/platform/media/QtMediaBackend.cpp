// The library that alone links Qt Multimedia: MediaBackend over QMediaPlayer and QAudioOutput.

#include "platform/MediaBackend.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaPlayer>

namespace {

Q_LOGGING_CATEGORY(lcMedia, "velmora.audio", QtInfoMsg)

class QtMediaBackend final : public MediaBackend
{
public:
    // Takes the listener by value and keeps its own copy. The lambdas capture this, and their
    // connections end with m_player, which is a member and so does not outlive the backend.
    explicit QtMediaBackend(Listener listener) : m_listener(std::move(listener))
    {
        // QMediaPlayer plays no sound until it has an audio output.
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             qCDebug(lcMedia) << "status" << status;
                             // A source that cannot be loaded may be reported here and through
                             // errorOccurred as well, so failed() can be called more than once for
                             // it.
                             if (status == QMediaPlayer::InvalidMedia)
                                 m_listener.failed(m_player.errorString());
                             else if (status == QMediaPlayer::EndOfMedia)
                                 m_listener.ended();
                         });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error error, const QString &text) {
                             if (error != QMediaPlayer::NoError)
                                 m_listener.failed(text);
                         });
        qCDebug(lcMedia) << "media backend ready";
    }

    void setSource(const QUrl &url) override { m_player.setSource(url); }
    [[nodiscard]] QUrl source() const override { return m_player.source(); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    [[nodiscard]] bool isPlaying() const override
    {
        // Paused and stopped both read as not playing.
        return m_player.playbackState() == QMediaPlayer::PlayingState;
    }
    [[nodiscard]] qint64 position() const override { return m_player.position(); }
    void setPosition(qint64 positionMs) override { m_player.setPosition(positionMs); }
    void setVolume(float volume) override { m_output.setVolume(volume); }
    // The player stays owned by the backend; the pointer must not be deleted or used after the
    // backend is gone.
    [[nodiscard]] QObject *mediaPlayer() override { return &m_player; }

private:
    Listener m_listener;
    QAudioOutput m_output;
    // Declared last and so destroyed first, while the output and listener it uses still exist.
    QMediaPlayer m_player;
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by that name at run time.
// The listener must not be null, is copied, and need only live for this call. The caller owns the
// returned backend.
extern "C" Q_DECL_EXPORT MediaBackend *
velmora_create_media_backend(const MediaBackend::Listener *listener)
{
    return new QtMediaBackend(*listener);
}
