#pragma once

#include <QObject>
#include <QPointer>

class Controller;
class PlayerController;

// Controls of the music from outside the song page (media keys, the desktop's media player
// interface). It keeps no player: it follows the player controller's announcements and asks
// through the controller's music events, so the song page and the title bar stay in step; only
// the place in the track is read and set on the player controller itself, once there is one.
class MusicRemote : public QObject
{
    Q_OBJECT

public:
    explicit MusicRemote(Controller *controller, QObject *parent = nullptr);

    [[nodiscard]] bool isPlaying() const { return m_playing; }
    // The track last announced as playing or paused; 0 before any.
    [[nodiscard]] int trackID() const { return m_trackID; }

    void play();
    void pause();
    void playPause();
    void next();
    void previous();
    // The music the place in the track is read from and set on; none at first.
    void setPlayer(PlayerController *player);
    // Milliseconds into the playing track; 0 without a player.
    [[nodiscard]] qint64 position() const;
    // Moves the playing track to that place; a paused one resumes there.
    void setPosition(qint64 positionMs);
    // Acts on a media key (Qt::Key_Media*); false for any other key.
    bool handleKey(int key);
    [[nodiscard]] static bool isMediaKey(int key);

protected:
    // Installed on the application: the window answers the keyboard's media keys.
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // Playing, paused, or another track.
    void changed();
    // The track was moved to that place.
    void seeked(qint64 positionMs);

private:
    void follow(bool playing, int trackID);

    Controller *m_controller = nullptr;
    QPointer<PlayerController> m_player;
    bool m_playing = false;
    int m_trackID = 0;
};
