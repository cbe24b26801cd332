#pragma once

#include "platform/MediaRemote.h"

class Controller;

// Controls of the music from outside the song page (media keys, the desktop's media player
// interface). It keeps no player: it follows the song page's announcements and asks through the
// controller's music events, so the song page and the title bar stay in step.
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
    // Acts on a media key (Qt::Key_Media*); false for any other key.
    bool handleKey(int key);
    [[nodiscard]] static bool isMediaKey(int key);

protected:
    // Installed on the application: the window answers the keyboard's media keys.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(bool playing, int trackID);

    Controller *m_controller = nullptr;
    bool m_playing = false;
    int m_trackID = 0;
};
