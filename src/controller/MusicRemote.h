#pragma once

#include <QObject>

class Controller;

// Controls of the music from outside the song page (media keys, the desktop's media player
// interface). It keeps no player: it follows the song page's announcements and asks through the
// controller's music events, so the song page and the title bar stay in step.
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
    // Acts on a media key (Qt::Key_Media*); false for any other key.
    bool handleKey(int key);
    [[nodiscard]] static bool isMediaKey(int key);

protected:
    // Installed on the application: the window answers the keyboard's media keys.
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // Playing, paused, or another track.
    void changed();

private:
    void follow(bool playing, int trackID);

    Controller *m_controller = nullptr;
    bool m_playing = false;
    int m_trackID = 0;
};
