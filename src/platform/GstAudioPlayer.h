#pragma once

#include "platform/AudioPlayer.h"
#include "platform/StreamFeed.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>

#include <memory>

class QNetworkAccessManager;
class QSocketNotifier;
struct GstLibrary;

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

// The player over GStreamer itself: one playbin that sends its sound to the PulseAudio sink,
// its bus watched from the Qt event loop. It streams while it loads, keeps its place over a stop
// (the pipeline only pauses), hands the next sound over without a gap when the current one is
// about to finish, and reports buffering.
//
// HTTP(S) sounds reach the pipeline through a StreamFeed on the application's network manager,
// one per sound, so that GStreamer loads no network stack of its own; other URLs go to playbin
// as they are. Faults: a connection lost mid-track is asked again once, from the byte reached;
// any other fault (refused, 404, not audio, a server that sends nothing for the timeout, a
// second loss) fails the load at once, with nothing left playing. A fault of the sound handed
// over waits until the one playing has been heard to its end, which is then reported as an
// end with nothing to follow.
//
// The pipeline is made, and the sound server reached, on first use or earlier by prepare().
class GstAudioPlayer : public AudioPlayer
{
    Q_OBJECT

public:
    // Milliseconds without any progress while asked to play before a load fails.
    static constexpr int DEFAULT_TIMEOUT_MS = 10000;

    explicit GstAudioPlayer(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~GstAudioPlayer() override;

    void load(const QUrl &url) override;
    [[nodiscard]] QUrl source() const override { return m_source; }
    void play(qint64 positionMs) override;
    void stop() override;
    [[nodiscard]] qint64 position() const override;
    void setVolume(qreal volume) override;
    [[nodiscard]] qreal volume() const override { return m_volume; }
    void prepare() override;
    void setNext(const QUrl &url) override;
    [[nodiscard]] bool isBuffering() const override { return m_buffering; }

    void setTimeout(int ms) { m_timeoutMs = ms; }
    [[nodiscard]] int timeout() const { return m_timeoutMs; }
    // Whether the pipeline exists yet; false too when GStreamer or its elements are missing.
    [[nodiscard]] bool isPrepared() const { return m_pipeline != nullptr; }
    // Whether the pipeline is asked to play (not stopped, failed or ended).
    [[nodiscard]] bool isPlaying() const { return m_wantPlaying; }
    // The sound's length in milliseconds; -1 while unknown.
    [[nodiscard]] qint64 duration() const;
    // The pipeline (a playbin), for tests; null until prepared.
    [[nodiscard]] GstElement *pipeline() const { return m_pipeline; }

private:
    static void aboutToFinish(GstElement *playbin, void *self);
    static void sourceSetup(GstElement *playbin, GstElement *source, void *self);
    // Feeds an appsrc the pipeline made for the sounds of that epoch.
    void adopt(GstElement *appsrc, const std::shared_ptr<StreamFeed::Gate> &gate, const QUrl &url,
               bool next, int epoch);
    void onFeedBuffering(StreamFeed *feed, int percent);
    void onFeedFailed(StreamFeed *feed, const QString &reason);
    // The sound handed over cannot be streamed: the loaded one plays out, then ends as if
    // nothing followed it.
    void holdNextFailure(const QString &reason);
    [[nodiscard]] bool isHandedOver() const;
    // Lets go of the feeds, once the pipeline's sources are gone.
    void dropFeeds();

    void readBus();
    void handle(GstMessage *message);
    void onError(GstMessage *message);
    void setBuffering(bool buffering);
    void applyState();
    void seekNow(qint64 positionMs);
    void restart();
    void fail(const QString &reason);
    void checkProgress();
    // The loaded sound has been heard to its end, and nothing follows it.
    void reportEnd();
    // The stream waits for data, or plays on: the pipeline pauses or resumes to match.
    void followBuffering(bool buffering);

    const GstLibrary *m_gst = nullptr; // loaded by the first prepare()
    GstElement *m_pipeline = nullptr;
    GstBus *m_bus = nullptr;
    QSocketNotifier *m_busNotifier = nullptr;
    QTimer m_busPoll; // where the bus offers no file descriptor
    QString m_unavailable; // why no pipeline could be made
    QNetworkAccessManager *m_network = nullptr;
    StreamFeed *m_feed = nullptr; // the loaded sound's
    StreamFeed *m_nextFeed = nullptr; // the handed-over sound's, until it takes over

    QUrl m_source;
    qreal m_volume = 1.0;
    bool m_wantPlaying = false;
    bool m_prerolled = false; // the loaded sound reached PAUSED
    qint64 m_seekTo = -1; // to seek to once prerolled
    qint64 m_seeking = -1; // the place a seek under way goes to
    bool m_buffering = false;
    bool m_failed = false;
    bool m_nextFailed = false; // the sound handed over reported a fault before it took over
    mutable qint64 m_lastPosition = 0;

    // Shared with the streaming thread that asks for the next sound.
    mutable QMutex m_nextLock;
    QUrl m_next;
    bool m_handedOver = false; // the next sound was given to the pipeline
    QUrl m_fed; // the sound the next appsrc the pipeline makes is for
    int m_epoch = 0; // counts the times the pipeline's sources were dropped

    int m_timeoutMs = DEFAULT_TIMEOUT_MS;
    QTimer m_watchdog; // progress checks while asked to play
    QElapsedTimer m_sinceProgress;
    qint64 m_progressPosition = -1;
};
