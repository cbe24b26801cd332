#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
struct GstLibrary;

typedef struct _GstElement GstElement;
typedef struct _GstAppSrc GstAppSrc;

// Feeds one appsrc of the player's pipeline from one HTTP(S) stream, through the application's
// own network manager, so that the pipeline loads no HTTP or TLS stack of its own.
//
// The appsrc holds at most QUEUE_BYTES: reading from the network pauses while it is full and
// the reply buffers no more than that, so memory stays small however long the track. Every seek
// of the pipeline is a new Range request. A connection lost after the answer began is asked
// again once, for the rest from the byte reached; any other fault (no answer, an answer that is
// not 200 or 206, a second loss) fails the feed. While the pipeline waits for data the queue
// does not have, the feed buffers until it holds RESUME_BYTES again or the stream has ended.
class StreamFeed : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 QUEUE_BYTES = 64 * 1024;
    static constexpr qint64 RESUME_BYTES = 32 * 1024;

    // What the appsrc's streaming threads ask, kept for the feed on the Qt thread.
    struct Gate;

    // Sets a new appsrc up to be fed, on whichever thread made it, before it asks for data.
    static std::shared_ptr<Gate> attach(const GstLibrary *gst, GstElement *appsrc);

    // Takes over one reference to the appsrc, and starts loading the URL.
    StreamFeed(const GstLibrary *gst, GstElement *appsrc, std::shared_ptr<Gate> gate, QUrl url,
               QNetworkAccessManager *network, QObject *parent = nullptr);
    ~StreamFeed() override;

    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] bool isBuffering() const { return m_buffering >= 0; }

Q_SIGNALS:
    // How full the queue is on its way back to RESUME_BYTES; 100 once it plays on.
    void bufferingProgress(int percent);
    // Reported once; nothing more is fed after it.
    void failed(const QString &reason);

private:
    [[nodiscard]] GstAppSrc *appsrc() const;
    void onDemand();
    void request(qint64 from);
    [[nodiscard]] bool readAnswer();
    void pump();
    void settle();
    void endStream();
    void checkBuffering(bool wanted);
    void dropReply();
    void fail(const QString &reason);

    const GstLibrary *m_gst = nullptr;
    GstElement *m_appsrc = nullptr;
    std::shared_ptr<Gate> m_gate;
    QUrl m_url;
    QNetworkAccessManager *m_network = nullptr;

    QNetworkReply *m_reply = nullptr;
    bool m_answered = false; // the reply's status and range were read
    qint64 m_asked = 0; // the first byte the reply was asked for
    qint64 m_skip = 0; // bytes of the reply before the one asked for
    qint64 m_next = 0; // the next byte of the stream the appsrc gets
    qint64 m_size = -1; // the whole stream's length; -1: unknown
    quint64 m_generation = 0; // the gate's seek count the feed has followed
    bool m_retried = false;
    bool m_ended = false; // the appsrc has its end of stream
    bool m_failed = false;
    int m_buffering = -1; // percent while buffering, -1 otherwise
};
