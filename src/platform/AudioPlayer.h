#pragma once

#include <QObject>
#include <QUrl>

// Streaming audio: one sound at a time, loaded from a URL and played from a position while it
// still loads. The player controller drives it; tests drive a fake.
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Closes the current sound, so that nothing more is reported about it, and starts loading
    // the URL. The sound set to follow it (setNext) is forgotten.
    virtual void load(const QUrl &url) = 0;
    // The URL of the loaded sound; empty before the first load.
    [[nodiscard]] virtual QUrl source() const = 0;
    // Plays the loaded sound from that many milliseconds in.
    virtual void play(qint64 positionMs) = 0;
    // Stops playing and keeps the sound and its position; a stopped sound reports no end.
    virtual void stop() = 0;
    [[nodiscard]] virtual qint64 position() const = 0;
    // 0 (silent) to 1 (full volume).
    virtual void setVolume(qreal volume) = 0;
    [[nodiscard]] virtual qreal volume() const = 0;
    // Sets up whatever the first load would otherwise wait for; nothing is loaded or played.
    virtual void prepare() { }
    // The sound that takes over without a gap when the loaded one ends, announced by advanced()
    // instead of finished(); empty: none. A player that cannot hand over ignores it and reports
    // the end.
    virtual void setNext(const QUrl &url) { Q_UNUSED(url) }
    // Whether the sound waits for data before it can play on.
    [[nodiscard]] virtual bool isBuffering() const { return false; }

Q_SIGNALS:
    // The sound played to its end, and nothing followed it: none was set, or the one set could
    // not be streamed (its load then reports the fault).
    void finished();
    // The sound set by setNext took over at the end of the one before: it is now the source,
    // played from its beginning.
    void advanced();
    // The sound began or stopped waiting for data.
    void bufferingChanged(bool buffering);
    // The sound could not be loaded or streamed; reported once per load.
    void failed(const QString &reason);
};
