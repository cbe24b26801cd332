#pragma once

#include <QObject>

// What the desktop's media controls drive: the state they show and the requests they make.
// The application's music remote implements it above this layer.
class MediaRemote : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool isPlaying() const = 0;
    // The track last announced as playing or paused; 0 before any.
    [[nodiscard]] virtual int trackID() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    // Milliseconds into the playing track.
    [[nodiscard]] virtual qint64 position() const = 0;
    // Moves the playing track to that place; a paused one resumes there.
    virtual void setPosition(qint64 positionMs) = 0;

Q_SIGNALS:
    // Playing, paused, or another track.
    void changed();
    // The track was moved to that place.
    void seeked(qint64 positionMs);
};
