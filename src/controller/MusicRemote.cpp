/*
 * Turns media keys and remote control calls into music events on the controller, and learns the
 * result from the AUDIO_PLAY and AUDIO_PAUSE announcements that come back. The playing state
 * therefore changes in follow() alone, not when a command is sent. Position and seeking bypass the
 * events and go straight to the player controller, if one is set.
 */
#include "controller/MusicRemote.h"

#include "controller/Controller.h"
#include "controller/PlayerController.h"
#include "events/MusicEvent.h"

#include <QKeyEvent>

MusicRemote::MusicRemote(Controller *controller, QObject *parent)
    : MediaRemote(parent), m_controller(controller)
{
    m_controller->listen<MusicEvent>(MusicEvent::AUDIO_PLAY, this,
                                     [this](MusicEvent &e) { follow(true, e.trackID); });
    m_controller->listen<MusicEvent>(MusicEvent::AUDIO_PAUSE, this,
                                     [this](MusicEvent &e) { follow(false, e.trackID); });
}

void MusicRemote::follow(bool playing, int trackID)
{
    // Track 0 means that the announcement names none, so the last one stays: a pause with 0 after
    // track 7 gives track 7, paused. A repeated announcement that changes nothing emits no signal.
    const int track = trackID ? trackID : m_trackID;
    if (playing == m_playing && track == m_trackID)
        return;
    m_playing = playing;
    m_trackID = track;
    Q_EMIT changed();
}

void MusicRemote::play()
{
    // m_playing is left alone here; it turns true when the announcement of playback arrives.
    if (!m_playing)
        m_controller->playMusic();
}

void MusicRemote::pause()
{
    if (m_playing)
        m_controller->pauseMusic();
}

void MusicRemote::playPause()
{
    if (m_playing)
        pause();
    else
        play();
}

void MusicRemote::next()
{
    m_controller->nextTrack();
}

void MusicRemote::previous()
{
    m_controller->previousTrack();
}

void MusicRemote::setPlayer(PlayerController *player)
{
    // The old player is disconnected first, or its seeks would still be passed on beside the new
    // one's. A null player just detaches.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player)
        connect(m_player, &PlayerController::seeked, this, &MusicRemote::seeked);
}

qint64 MusicRemote::position() const
{
    return m_player ? m_player->position() : 0;
}

void MusicRemote::setPosition(qint64 positionMs)
{
    if (m_player)
        m_player->setPosition(positionMs);
}

bool MusicRemote::isMediaKey(int key)
{
    // Keep these keys the same as in handleKey(): a key missing here would act on its press, while
    // its release and repeats went on to others.
    switch (key) {
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaStop:
    case Qt::Key_MediaNext:
    case Qt::Key_MediaPrevious:
        return true;
    default:
        return false;
    }
}

bool MusicRemote::handleKey(int key)
{
    switch (key) {
    case Qt::Key_MediaPlay: // XF86AudioPlay: the one play/pause key of most keyboards
    case Qt::Key_MediaTogglePlayPause:
        playPause();
        return true;
    case Qt::Key_MediaPause:
    // Stop is treated as a pause, so a later play can resume from the same place.
    case Qt::Key_MediaStop:
        pause();
        return true;
    case Qt::Key_MediaNext:
        next();
        return true;
    case Qt::Key_MediaPrevious:
        previous();
        return true;
    default:
        return false;
    }
}

bool MusicRemote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Repeats of a held key are taken without acting; otherwise holding play/pause would keep
        // switching between the two.
        auto *key = static_cast<QKeyEvent *>(event);
        // The press acts; both halves are taken, so each reaches no one else.
        if (event->type() == QEvent::KeyRelease || key->isAutoRepeat())
            return isMediaKey(key->key());
        return handleKey(key->key());
    }
    return QObject::eventFilter(watched, event);
}
