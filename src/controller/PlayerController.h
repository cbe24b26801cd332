#pragma once

#include "model/TextTable.h"
#include "model/music/TrackCatalog.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class AudioPlayer;
class Controller;
class GotoEvent;
class LocalContent;
class RemoteContent;

// The music: which entry of the list plays and which one the song page shows, where a paused
// track resumes, previous and next with their wrap, the whole list played in a loop, the one
// failure alert, and what the media controls are told ("AUDIO_PLAY" / "AUDIO_PAUSE"). It drives
// an AudioPlayer it is handed and does not own, so it is tested with a fake one; the song page
// only draws what it says and forwards taps to it.
//
// It answers the music events on the bus ("PLAY_TRACK", "PAUSE_TRACK", "NEXT_TRACK",
// "PREVIOUS_TRACK") and the requests for the song page, whether the page exists or not.
class PlayerController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ALERT_TEXT = QStringLiteral("Unable to stream audio");
    static constexpr qreal VOLUME = 0.5;

    // Shows the failure alert and calls onClosed once it has been closed.
    using AlertOpener = std::function<void(const QString &title, const QString &text,
                                           std::function<void()> onClosed)>;
    // Where the track of that id is streamed from.
    using SourceResolver = std::function<QUrl(int trackID)>;

    // What the music is played from and where it is told.
    struct Context
    {
        // Hears the music events and the song page's requests, and is told what plays; may be
        // null.
        Controller *bus = nullptr;
        // The list played, each entry with its album as the song page finds it.
        std::shared_ptr<const TrackCatalog> tracks;
        SourceResolver sources;
        // The failure alert in the maker's words.
        TextTable texts {};
    };

    PlayerController(Context context, AudioPlayer *player, QObject *parent = nullptr);
    ~PlayerController() override;

    // A track's stream link when it is a network one, else its file in storage (local) when
    // there is one, else its file on the content server (remote). Either may be null.
    [[nodiscard]] static SourceResolver sourcesOf(const LocalContent *local,
                                                  const RemoteContent *remote,
                                                  std::shared_ptr<const TrackCatalog> tracks);

    // Replaces the application's alert (tests).
    void setAlertOpener(AlertOpener opener) { m_alertOpener = std::move(opener); }

    // The song page's controls: play the entry shown (resuming it where it was paused), pause,
    // and show the next or previous entry (round the ends) without changing what plays.
    void play();
    void pause();
    void viewNext();
    void viewPrevious();
    // "PLAY_TRACK": plays the list from the playing entry.
    void playAll();
    // "NEXT_TRACK" / "PREVIOUS_TRACK": the playing entry moves (round the ends) and plays from
    // its beginning.
    void playNext();
    void playPrevious();
    // Sets up what the first play would otherwise wait for.
    void warmUp();
    // Where the playing entry is, in milliseconds: where a paused one resumes.
    [[nodiscard]] qint64 position() const;
    // Moves the playing entry to that place (clamped at 0); a paused one resumes there, whichever
    // entry the page shows.
    void setPosition(qint64 positionMs);

    [[nodiscard]] const TrackCatalog &tracks() const { return *m_tracks; }
    [[nodiscard]] std::shared_ptr<const TrackCatalog> catalog() const { return m_tracks; }
    [[nodiscard]] AudioPlayer *player() const { return m_player; }
    [[nodiscard]] QUrl sourceOf(int trackID) const;

    // The entry the song page shows, and its track id (0 until it is first shown).
    [[nodiscard]] qsizetype viewIndex() const { return m_viewIndex; }
    [[nodiscard]] int viewTrack() const { return m_viewTrack; }
    // The entry that plays or last played, and its track id (0 before the first play).
    [[nodiscard]] qsizetype playIndex() const { return m_playIndex; }
    [[nodiscard]] int playTrack() const { return m_playTrack; }
    [[nodiscard]] bool isPaused() const { return m_isPause; }
    [[nodiscard]] bool hasFailed() const { return m_isIOError; }
    [[nodiscard]] qint64 resumePosition() const { return m_resumePosition; }
    // Whether the entry shown is the one playing: the page then offers pause, not play.
    [[nodiscard]] bool isViewPlaying() const { return m_viewIndex == m_playIndex && !m_isPause; }
    // Whether the music is asked to play and waits for its stream.
    [[nodiscard]] bool isWaiting() const;

Q_SIGNALS:
    // The page is to show that entry (again: its cover may have loaded since).
    void viewChanged(qsizetype index);
    // Playing, paused, waiting for the stream, or another entry plays.
    void stateChanged();
    // The playing entry was moved to that place by setPosition.
    void seeked(qint64 positionMs);

private:
    void listen();
    void onGoto(const GotoEvent &event);
    void setView(qsizetype index);
    void moveView(qsizetype step);
    void movePlaying(qsizetype step);
    void start(bool resume);
    void onFinished();
    void onAdvanced();
    // Tells the player what follows the playing entry, so that it takes over without a gap.
    void handNext();
    [[nodiscard]] qsizetype following(qsizetype index) const;
    void onFailed();
    void onAlertClosed();

    Controller *m_bus = nullptr;
    std::shared_ptr<const TrackCatalog> m_tracks;
    SourceResolver m_sources;
    AudioPlayer *m_player = nullptr;
    AlertOpener m_alertOpener;
    // The alert in the maker's words.
    TextTable m_texts;

    qsizetype m_viewIndex = 0;
    int m_viewTrack = 0;
    qsizetype m_playIndex = 0;
    int m_playTrack = 0;
    bool m_isPause = true;
    qint64 m_resumePosition = 0;
    // The paused entry was moved to a place (media controls): it resumes there even while the
    // page shows another entry.
    bool m_placeSet = false;
    bool m_isIOError = false;
};
