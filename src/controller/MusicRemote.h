#pragma once

#include "platform/MediaRemote.h"

#include <QPointer>

class Controller;
class PlayerController;

// Controls of the music from outside the song page (media keys, the desktop's media player
// interface). It keeps no player: it follows the player controller's announcements and asks
// through the controller's music events, so the song page and the title bar stay in step; only
// the place in the track is read and set on the player controller itself, once there is one.
class MusicRemote : public MediaRemote
{
    Q_OBJECT

public:
    explicit MusicRemote(Controller *controller, QObject *parent = nullptr);

    [[nodiscard]] bool isPlaying() const override { return m_playing; }
    [[nodiscard]] int trackID() const override { return m_trackID; }

    void play() override;
    void pause() override;
    void playPause() override;
    void next() override;
    void previous() override;
    [[nodiscard]] qint64 position() const override;
    void setPosition(qint64 positionMs) override;
    // The music the place in the track is read from and set on; none at first.
    void setPlayer(PlayerController *player);
    // Acts on a media key (Qt::Key_Media*); false for any other key.
    bool handleKey(int key);
    [[nodiscard]] static bool isMediaKey(int key);

protected:
    // Installed on the application: the window answers the keyboard's media keys.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(bool playing, int trackID);

    Controller *m_controller = nullptr;
    QPointer<PlayerController> m_player;
    bool m_playing = false;
    int m_trackID = 0;
};
