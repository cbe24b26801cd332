#pragma once

#include "controller/PlayerController.h"
#include "model/music/TrackCatalog.h"
#include "pages/abstract/BasePage.h"

#include <QList>
#include <QPointer>

#include <memory>

class Controller;
class DisclosureTextItem;
class DynamicImage;
class GradientButton;
class GraphicButton;
class Reflection;
class Shape;
class Spinner;
class TextField;

// The music player's page: one track with its artwork, transport controls and purchase links.
// What plays, what is shown and what a tap does are the player controller's: the page draws the
// entry it is told to show and forwards its taps. Without a player controller it only draws.
class SongDetailPage : public BasePage
{
    Q_OBJECT

public:
    static constexpr qreal BUTTON_SCALE = 1.25;

    SongDetailPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0,
                   PlayerController *player = nullptr);
    ~SongDetailPage() override;

    // The page's own controls.
    void play();
    void pause();
    void next();
    void previous();
    void buySong();
    void buyAlbum();
    void openLyrics();

    [[nodiscard]] PlayerController *playerController() const { return m_player; }
    [[nodiscard]] const TrackCatalog &songDetails() const { return *m_songs; }

    [[nodiscard]] View *coverHolder() const { return m_coverHolder; }
    [[nodiscard]] Reflection *reflection() const { return m_reflection; }
    [[nodiscard]] TextField *trackTitle() const { return m_trackTitle; }
    [[nodiscard]] TextField *albumTitle() const { return m_albumTitle; }
    [[nodiscard]] DisclosureTextItem *lyricsRow() const { return m_lyricsRow; }
    [[nodiscard]] GraphicButton *previousButton() const { return m_previous; }
    [[nodiscard]] GraphicButton *playButton() const { return m_play; }
    [[nodiscard]] GraphicButton *pauseButton() const { return m_pause; }
    [[nodiscard]] GraphicButton *nextButton() const { return m_next; }
    // Turns over the pause control while the music waits for its stream; off the page else.
    [[nodiscard]] Spinner *waitingMark() const { return m_waiting; }
    [[nodiscard]] GradientButton *buyAlbumButton() const { return m_buyAlbum; }
    [[nodiscard]] GradientButton *buySongButton() const { return m_buySong; }
    [[nodiscard]] Shape *gradientPanel() const { return m_panel; }

private:
    [[nodiscard]] int viewTrack() const;
    void buildLayout();
    void buildPanel(qreal width, qreal height);
    void placeTransport(qreal width, qreal lyricsTop);
    void drawTrack(qsizetype index);
    void refreshControls();
    void showPlaying(bool playing);
    void showWaiting(bool waiting);

    QPointer<PlayerController> m_player;
    std::shared_ptr<const TrackCatalog> m_songs;
    QList<DynamicImage *> m_covers;

    Shape *m_panel = nullptr;
    View *m_coverHolder = nullptr;
    Reflection *m_reflection = nullptr;
    TextField *m_trackTitle = nullptr;
    TextField *m_albumTitle = nullptr;
    DisclosureTextItem *m_lyricsRow = nullptr;
    GraphicButton *m_previous = nullptr;
    GraphicButton *m_play = nullptr;
    GraphicButton *m_pause = nullptr;
    GraphicButton *m_next = nullptr;
    Spinner *m_waiting = nullptr;
    GradientButton *m_buyAlbum = nullptr;
    GradientButton *m_buySong = nullptr;
};
