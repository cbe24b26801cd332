#pragma once

// A player that plays nothing: it records what it was asked to do and reports the end of a
// track or a failure when the test says so.

#include "platform/AudioPlayer.h"

#include <QList>

class FakeAudioPlayer : public AudioPlayer
{
public:
    struct Play
    {
        QUrl url;
        qint64 position = 0;
        qreal volume = 0;
        bool fresh = false; // the first play after a load
    };

    void load(const QUrl &url) override
    {
        m_source = url;
        next.clear();
        m_position = 0;
        m_playing = false;
        m_fresh = true;
    }
    [[nodiscard]] QUrl source() const override { return m_source; }
    void play(qint64 positionMs) override
    {
        m_position = positionMs;
        m_playing = true;
        plays.append({m_source, positionMs, m_volume, m_fresh});
        m_fresh = false;
    }
    void stop() override { m_playing = false; }
    [[nodiscard]] qint64 position() const override { return m_position; }
    void setVolume(qreal volume) override { m_volume = volume; }
    [[nodiscard]] qreal volume() const override { return m_volume; }
    void prepare() override { ++prepares; }
    void setNext(const QUrl &url) override { next = url; }
    [[nodiscard]] bool isBuffering() const override { return m_buffering; }

    [[nodiscard]] bool isPlaying() const { return m_playing; }
    // Time passes while it plays.
    void advance(qint64 ms)
    {
        if (m_playing)
            m_position += ms;
    }
    void finish()
    {
        m_playing = false;
        Q_EMIT finished();
    }
    void fail() { Q_EMIT failed(QStringLiteral("staged failure")); }
    // The track set to follow takes over at the end of this one, with no gap; false when none
    // was set.
    bool handOver()
    {
        if (next.isEmpty())
            return false;
        m_source = next;
        next.clear();
        m_position = 0;
        Q_EMIT advanced();
        return true;
    }
    void setBuffering(bool buffering)
    {
        m_buffering = buffering;
        Q_EMIT bufferingChanged(buffering);
    }

    QList<Play> plays;
    int prepares = 0;
    QUrl next; // the track set to follow; cleared by a load

private:
    QUrl m_source;
    qint64 m_position = 0;
    qreal m_volume = 1;
    bool m_playing = false;
    bool m_fresh = false;
    bool m_buffering = false;
};
