#pragma once

#include "model/music/TrackCatalog.h"
#include "pages/abstract/BasePage.h"
#include "platform/AudioPlayer.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class Controller;
class DisclosureTextItem;
class DynamicImage;
class GotoEvent;
class GradientButton;
class GraphicButton;
class Reflection;
class Shape;
class TextField;

// The music player: one track with its artwork, transport controls and purchase links. It owns
// the application's one audio player and talks to the rest only through the controller's music
// events, so the title bar (and anything else) drives it by "PLAY_TRACK" and "PAUSE_TRACK".
class SongDetailPage : public BasePage
{
    Q_OBJECT

public:
    static inline const QString ALERT_TEXT = QStringLiteral("Unable to stream audio");
    static constexpr qreal VOLUME = 0.5;
    static constexpr qreal BUTTON_SCALE = 1.25;

    // Shows the failure alert and calls onClosed once it has been closed.
    using AlertOpener = std::function<void(const QString &title, const QString &text,
                                           std::function<void()> onClosed)>;

    // Without a player of its own the page streams through Qt Multimedia.
    SongDetailPage(Model *model, const QString &pageName, quint32 index = 0,
                   std::unique_ptr<AudioPlayer> player = {});
    ~SongDetailPage() override;

    void setAlertOpener(AlertOpener opener) { m_alertOpener = std::move(opener); }

    // Plays the list from the playing entry: what "PLAY_TRACK" does.
    void playAllList();
    // The page's own controls.
    void play();
    void pause();
    void next();
    void previous();
    void buySong();
    void buyAlbum();
    void openLyrics();

    [[nodiscard]] const TrackCatalog &songDetails() const { return *m_songs; }
    [[nodiscard]] qsizetype currentViewIndex() const { return m_viewIndex; }
    [[nodiscard]] int currentViewTrack() const { return m_viewTrack; }
    [[nodiscard]] qsizetype currentPlayIndex() const { return m_playIndex; }
    [[nodiscard]] int currentPlayTrack() const { return m_playTrack; }
    [[nodiscard]] bool isPause() const { return m_isPause; }
    [[nodiscard]] bool isIOError() const { return m_isIOError; }
    [[nodiscard]] qint64 resumePosition() const { return m_resumePosition; }
    [[nodiscard]] AudioPlayer *player() const { return m_player.get(); }
    // Where the track of that id is streamed from.
    [[nodiscard]] QUrl sourceOf(int trackID) const;

    [[nodiscard]] View *coverHolder() const { return m_coverHolder; }
    [[nodiscard]] Reflection *reflection() const { return m_reflection; }
    [[nodiscard]] TextField *trackTitle() const { return m_trackTitle; }
    [[nodiscard]] TextField *albumTitle() const { return m_albumTitle; }
    [[nodiscard]] DisclosureTextItem *lyricsRow() const { return m_lyricsRow; }
    [[nodiscard]] GraphicButton *previousButton() const { return m_previous; }
    [[nodiscard]] GraphicButton *playButton() const { return m_play; }
    [[nodiscard]] GraphicButton *pauseButton() const { return m_pause; }
    [[nodiscard]] GraphicButton *nextButton() const { return m_next; }
    [[nodiscard]] GradientButton *buyAlbumButton() const { return m_buyAlbum; }
    [[nodiscard]] GradientButton *buySongButton() const { return m_buySong; }
    [[nodiscard]] Shape *gradientPanel() const { return m_panel; }

private:
    [[nodiscard]] Controller *controller() const;
    void buildLayout();
    void buildPanel(qreal width, qreal height);
    void placeTransport(qreal width, qreal lyricsTop);
    void listen();
    void onGoto(const GotoEvent &event);
    void drawTrack(qsizetype index);
    void refreshControls();
    void showPlaying(bool playing);
    void moveView(qsizetype step);
    // "NEXT_TRACK" / "PREVIOUS_TRACK": the playing track moves and plays.
    void movePlaying(qsizetype step);
    void start(bool resume);
    void onFinished();
    void onFailed();
    void onAlertClosed();

    std::shared_ptr<const TrackCatalog> m_songs;
    QList<DynamicImage *> m_covers;
    std::unique_ptr<AudioPlayer> m_player;
    AlertOpener m_alertOpener;

    qsizetype m_viewIndex = 0;
    int m_viewTrack = 0;
    qsizetype m_playIndex = 0;
    int m_playTrack = 0;
    bool m_isPause = true;
    qint64 m_resumePosition = 0;
    bool m_isIOError = false;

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
    GradientButton *m_buyAlbum = nullptr;
    GradientButton *m_buySong = nullptr;
};
