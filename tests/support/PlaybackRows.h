#pragma once

// The music's behaviour as a table of taps and what follows them, shared by the player
// controller's test (no page) and the song page's test (the same taps on the page's controls).
//
// Steps: "open:N" (the song page asked for entry N's track), "play", "pause", "next", "prev"
// (the page's controls), "playall" (the title bar's play, "PLAY_TRACK"), "pausetrack"
// ("PAUSE_TRACK": a video opens), "advance:MS" (the player plays on), "end" (the track ends),
// "fail" (the stream fails), "close" (the alert is closed), "leave" (the music list opens),
// "nowplaying" (the title bar's "Now Playing"), "lyrics", "back".

#include "FakeAudioPlayer.h"

#include "controller/Controller.h"
#include "controller/PlayerController.h"

#include <QStringList>
#include <QTest>

#include <functional>

namespace PlaybackRows {

// The four entries' track ids, in the music module's order.
inline constexpr int IDS[] = {11, 12, 13, 14};

inline void add()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("lastPlay"); // fresh|resume:entry@position; empty: none
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("control"); // the one of play and pause that shows
    QTest::addColumn<QString>("announced"); // the last music announcement
    QTest::addColumn<int>("alerts");

    const QString PLAY = "AUDIO_PLAY";
    const QString PAUSE = "AUDIO_PAUSE";
    QTest::addRow("first PLAY_TRACK without opening the page")
        << QStringList {"playall"} << "fresh:0@0" << 0 << "pause" << PLAY << 0;
    QTest::addRow("play the viewed entry from idle")
        << QStringList {"open:2", "play"} << "fresh:2@0" << 2 << "pause" << PLAY << 0;
    QTest::addRow("pause then play resumes")
        << QStringList {"open:1", "play", "advance:1500", "pause", "play"} << "resume:1@1500" << 1
        << "pause" << PLAY << 0;
    QTest::addRow("pause") << QStringList {"open:1", "play", "advance:1500", "pause"} << "fresh:1@0"
                           << 1 << "play" << PAUSE << 0;
    QTest::addRow("PAUSE_TRACK pauses")
        << QStringList {"open:0", "play", "advance:500", "pausetrack"} << "fresh:0@0" << 0 << "play"
        << PAUSE << 0;
    QTest::addRow("PLAY_TRACK on the paused entry resumes")
        << QStringList {"open:0", "play", "advance:800", "pause", "playall"} << "resume:0@800" << 0
        << "pause" << PLAY << 0;
    QTest::addRow("pause on 0, view 3, title-bar play restarts 0 from 0")
        << QStringList {"open:0", "play", "advance:1200", "pause",  "next",
                        "next",   "next", "leave",        "playall"}
        << "fresh:0@0" << 3 << "play" << PLAY << 0;
    QTest::addRow("play another entry while playing")
        << QStringList {"open:0", "play", "advance:300", "next", "play"} << "fresh:1@0" << 1
        << "pause" << PLAY << 0;
    QTest::addRow("play another entry while paused")
        << QStringList {"open:0", "play", "advance:300", "pause", "next", "play"} << "fresh:1@0"
        << 1 << "pause" << PLAY << 0;
    QTest::addRow("next on the last shows the first, nothing plays")
        << QStringList {"open:3", "next"} << "" << 0 << "play"
        << "" << 0;
    QTest::addRow("previous on the first shows the last, playing goes on")
        << QStringList {"open:0", "play", "prev"} << "fresh:0@0" << 3 << "play" << PLAY << 0;
    QTest::addRow("end of a track plays the next")
        << QStringList {"open:1", "play", "end"} << "fresh:2@0" << 1 << "play" << PLAY << 0;
    QTest::addRow("end of the last entry plays the first")
        << QStringList {"open:3", "play", "end"} << "fresh:0@0" << 3 << "play" << PLAY << 0;
    QTest::addRow("end while viewing the next entry")
        << QStringList {"open:1", "play", "next", "end"} << "fresh:2@0" << 2 << "pause" << PLAY
        << 0;
    QTest::addRow("failure: one alert, stopped once it closes")
        << QStringList {"open:1", "play", "advance:700", "fail", "close"} << "fresh:1@0" << 1
        << "play" << PAUSE << 1;
    QTest::addRow("after a failure play loads again from 0")
        << QStringList {"open:1", "play", "advance:700", "fail", "close", "play"} << "fresh:1@0"
        << 1 << "pause" << PLAY << 1;
    QTest::addRow("after a failure PLAY_TRACK loads again from 0")
        << QStringList {"open:1", "play", "advance:700", "fail", "close", "playall"} << "fresh:1@0"
        << 1 << "pause" << PLAY << 1;
    QTest::addRow("a pause while paused keeps the place")
        << QStringList {"open:0", "play", "advance:900", "pause", "pausetrack", "play"}
        << "resume:0@900" << 0 << "pause" << PLAY << 0;
    QTest::addRow("next twice, lyrics, back shows the track viewed before")
        << QStringList {"open:0", "next", "next", "lyrics", "back"} << "" << 2 << "play"
        << "" << 0;
    QTest::addRow("Now Playing shows the playing track")
        << QStringList {"open:1", "play", "next", "next", "leave", "nowplaying"} << "fresh:1@0" << 1
        << "pause" << PLAY << 0;
}

// Carries out the steps on a controller over a fake player. The page's own controls ("play",
// "pause", "next", "prev", "lyrics") go to `tap` when there is one (a page that forwards them),
// else straight to the controller.
struct Stage
{
    Controller &bus;
    PlayerController &music;
    FakeAudioPlayer &player;
    QList<std::function<void()>> &alerts; // the close action of every alert opened
    std::function<void(const QString &control)> tap;

    // "openid:ID" asks for a track by its id; every other step is as described above.
    void run(const QString &step, const int *ids)
    {
        const QString op = step.section(u':', 0, 0);
        const int arg = step.section(u':', 1).toInt();
        static const QStringList controls {"play", "pause", "next", "prev", "lyrics"};
        if (controls.contains(op) && tap)
            tap(op);
        else if (op == "play")
            music.play();
        else if (op == "pause")
            music.pause();
        else if (op == "next")
            music.viewNext();
        else if (op == "prev")
            music.viewPrevious();
        else if (op == "lyrics") // what the page's lyrics row asks for
            bus.gotoPage(QStringLiteral("songLyrics"), 0,
                         QVariantMap {{"trackID", music.viewTrack()}});
        else if (op == "open" || op == "openid")
            open(op == "open" ? ids[arg] : arg);
        else if (op == "playall") // the title bar's play
            bus.playMusic();
        else if (op == "pausetrack") // a video opens
            bus.pauseMusic();
        else if (op == "playnext") // the media controls' next and previous
            bus.nextTrack();
        else if (op == "playprev")
            bus.previousTrack();
        else if (op == "advance")
            player.advance(arg);
        else if (op == "end")
            player.finish();
        else if (op == "fail")
            player.fail();
        else if (op == "close")
            alerts.last()();
        else if (op == "leave")
            bus.gotoPage(QStringLiteral("music"));
        else if (op == "nowplaying") // the title bar's "Now Playing"
            bus.gotoPage(QStringLiteral("songDetails"));
        else if (op == "back")
            bus.back();
        else
            QFAIL(qPrintable("unknown step " + step));
    }

    void open(int trackID)
    {
        bus.gotoPage(QStringLiteral("music"));
        bus.gotoPage(QStringLiteral("songDetails"), 0, QVariantMap {{"trackID", trackID}});
    }

    // fresh|resume:entry@position of the last play; an entry is told by its source, the first
    // of the ids with that source.
    [[nodiscard]] QString describeLastPlay(const int *ids, int count) const
    {
        if (player.plays.isEmpty())
            return {};
        const FakeAudioPlayer::Play &last = player.plays.last();
        qsizetype entry = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (music.sourceOf(ids[i]) == last.url)
                entry = i;
        }
        return QStringLiteral("%1:%2@%3")
            .arg(last.fresh ? "fresh" : "resume")
            .arg(entry)
            .arg(last.position);
    }
};

} // namespace PlaybackRows
