/*
 * Runs a SongDetailPage and a PlayerController against stored music data and a fake audio player.
 * init() makes the store and its bus listeners, and build() then writes four tracks in two albums,
 * loads them and makes the player, the controller and the page. Tests that drive playback go
 * through open(), stage() or the page's own methods, then compare the page, the controller and
 * what the fakes recorded. build() must come before open() or stage(), because both use objects
 * that init() leaves unset.
 */
#include "FakeAudioPlayer.h"
#include "MusicFixture.h"
#include "PlaybackRows.h"
#include "TestSupport.h"

#include "controller/PlayerController.h"
#include "events/MusicEvent.h"
#include "model/Model.h"
#include "model/music/TrackCatalog.h"
#include "pages/SongDetailPage.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/GradientButton.h"
#include "ui/GraphicButton.h"
#include "ui/Spinner.h"
#include "ui/list/DisclosureTextItem.h"
#include "utils/Reflection.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

class TestSongDetail : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, which is the last moment at
    // which platform settings can still take effect.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    // Declared in order of dependence: the controller holds a raw pointer to the player and is
    // built from the store's context, so destruction in reverse order removes the user before what
    // it uses.
    std::unique_ptr<MusicFixture> m_store;
    std::unique_ptr<FakeAudioPlayer> m_player;
    std::unique_ptr<PlayerController> m_music;
    // Set by build() and added to the stage's root; valid from there until cleanup().
    SongDetailPage *m_page = nullptr;
    QList<std::function<void()>> m_alerts; // the close action of every alert opened
    // Links handed to the bus's URL opener, in the order they were opened.
    QStringList m_links;
    QString m_lastMusic; // the last "AUDIO_PLAY" or "AUDIO_PAUSE"

    // Track IDs by entry position. The tests use positions 0 to 3, so it needs at least four
    // values.
    static constexpr const int *IDS = PlaybackRows::IDS;

    void build(bool content = false)
    {
        using F = MusicFixture;
        // Both albums share this one cover file.
        const QString cover = m_store->writeImage("albums/a.png", QSize(110, 110), Qt::blue);
        // Track 12 alone gets a file in storage, which is what makes sources() expect a local
        // address for it.
        m_store->writeAssetFile("tracks/12.mp3", "ID3");
        // The tracks differ on purpose: 11 has a shop link, lyrics and an http stream; 12 has
        // empty lyrics; 13 has a shop link and a file: stream; 14 has a number where lyrics should
        // be text. Album A has a shop link and Album B has none. Changing a value here changes
        // what sources_data() and controls_data() must expect.
        m_store->write(
            QVariantList {11, 12, 13, 14},
            {{"QXAlbum[1]", F::album("Album A", {"11", "12"}, "http://shop/a", cover)},
             {"QXAlbum[2]", F::album("Album B", {"13", "14"}, {}, cover)}},
            {{"QXTrack[11]",
              F::track("Eleven", "http://shop/t11", "qxconfig:///lyrics/11.html",
                       "http://127.0.0.1:1/stream/11.mp3")},
             {"QXTrack[12]", F::track("Twelve", {}, "")},
             {"QXTrack[13]", F::track("Thirteen", "http://shop/t13", {}, "file:///etc/hostname")},
             {"QXTrack[14]", F::track("Fourteen", {}, 5)}});
        // The catalogue has to be loaded before the page is made, since the page goes on using the
        // one it finds then.
        m_store->loadStore();
        m_player = std::make_unique<FakeAudioPlayer>();
        m_music = std::make_unique<PlayerController>(m_store->playerContext(), m_player.get());
        m_page = new SongDetailPage(m_store->store.get(), &m_store->bus,
                                    QStringLiteral("songDetails"), 0, m_music.get());
        m_music->setAlertOpener(
            [this](const QString &, const QString &text, std::function<void()> onClosed) {
                // On another text this fails the test and returns from the lambda, so the close
                // action is not stored.
                QCOMPARE(text, QStringLiteral("Unable to stream audio"));
                // Kept instead of called, so an alert counts as open until a step closes it.
                m_alerts << onClosed;
            });
        m_store->stage.root()->addChild(m_page);
        m_page->setVisible(true);
        // Pages are built before the content loads, as in the application.
        if (content)
            m_store->loadStoreContent();
    }

    [[nodiscard]] PlaybackRows::Stage stage()
    {
        // The lambda reads m_page when a control is pressed, not when the stage is made. A name
        // other than the four tested here opens the lyrics.
        return {m_store->bus, *m_music, *m_player, m_alerts, [this](const QString &control) {
                    if (control == "play")
                        m_page->play();
                    else if (control == "pause")
                        m_page->pause();
                    else if (control == "next")
                        m_page->next();
                    else if (control == "prev")
                        m_page->previous();
                    else
                        m_page->openLyrics();
                }};
    }

    // Takes a position in IDS, not a track ID: open(1) opens the second entry.
    void open(int entry) { stage().open(IDS[entry]); }

private Q_SLOTS:
    // Runs before every test function and every data row, so no state carries over from one row to
    // the next.
    void init()
    {
        ResizeUtil::setScreenSize(QSize(480, 800));
        m_store = std::make_unique<MusicFixture>();
        m_store->bus.setUrlOpener([this](const QUrl &url) {
            m_links << url.toString();
            return true;
        });
        // The bus belongs to the new store, so listeners do not pile up between rows. The type is
        // captured by value because the loop variable is gone when an event arrives.
        for (const auto &type : {MusicEvent::AUDIO_PLAY, MusicEvent::AUDIO_PAUSE}) {
            m_store->bus.listen(type, this, [this, type](Event &) { m_lastMusic = type; });
        }
    }
    void cleanup()
    {
        // The controller goes first, while the player and store it was given still exist.
        m_music.reset();
        m_player.reset();
        m_store.reset();
        m_alerts.clear();
        m_links.clear();
        m_lastMusic.clear();
    }

    void playback_data() { PlaybackRows::add(); }
    void playback()
    {
        // Each row gives a list of steps, which must not be empty because the first one is
        // inspected below, and the state expected after the last step.
        QFETCH(QStringList, steps);
        QFETCH(QString, lastPlay);
        QFETCH(int, view);
        QFETCH(QString, control);
        QFETCH(QString, announced);
        QFETCH(int, alerts);
        build();
        for (const QString &step : std::as_const(steps))
            stage().run(step, IDS);

        QCOMPARE(stage().describeLastPlay(IDS, 4), lastPlay);
        QCOMPARE(m_music->viewIndex(), qsizetype(view));
        // The page shows nothing until it is first opened.
        const bool opened = steps.first().startsWith("open");
        QCOMPARE(m_music->viewTrack(), opened ? IDS[view] : 0);
        // A row whose control is neither "play" nor "pause" expects both buttons hidden.
        QCOMPARE(m_page->playButton()->visible(), control == "play");
        QCOMPARE(m_page->pauseButton()->visible(), control == "pause");
        QCOMPARE(m_lastMusic, announced);
        QCOMPARE(m_alerts.size(), alerts);
        QCOMPARE(m_page->trackTitle()->text(),
                 opened ? m_page->songDetails().entries().at(view).trackName : QString());
        // Checks all recorded plays, not just the last; a row without plays passes.
        for (const FakeAudioPlayer::Play &play : std::as_const(m_player->plays))
            QCOMPARE(play.volume, 0.5);
    }

    // The spinner turns over the pause control while the playing track waits for its stream.
    void waitingMark()
    {
        build();
        open(1);
        m_page->play();
        QVERIFY(!m_page->waitingMark());
        m_player->setBuffering(true);
        QVERIFY(m_page->waitingMark());
        QVERIFY(m_page->pauseButton()->visible());
        const QRectF control
            = m_page->pauseButton()->mapRectToScene(m_page->pauseButton()->boundingRect());
        // Tests the spinner's own origin, mapped to the scene, against the pause button's scene
        // bounds.
        QVERIFY(control.contains(m_page->waitingMark()->mapToScene(QPointF())));
        // Another track shown: its control is play, with no spinner.
        m_page->next();
        QVERIFY(!m_page->waitingMark());
        // Buffering was never switched off, so returning to the playing track must bring the
        // spinner back without a new signal from the player.
        m_page->previous();
        QVERIFY(m_page->waitingMark());
        m_player->setBuffering(false);
        QVERIFY(!m_page->waitingMark());
    }

    void sources_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected"); // "local" for the file in storage
        QTest::addRow("stream link as it stands") << 11 << "http://127.0.0.1:1/stream/11.mp3";
        QTest::addRow("file in storage") << 12 << "local";
        QTest::addRow("file: link is not streamed")
            << 13 << "http://127.0.0.1:9/4712/tracks/13.mp3";
        QTest::addRow("content server") << 14 << "http://127.0.0.1:9/4712/tracks/14.mp3";
        // 99 is not among the stored tracks, yet an address is still formed from the ID alone.
        QTest::addRow("no track record") << 99 << "http://127.0.0.1:9/4712/tracks/99.mp3";
    }
    void sources()
    {
        QFETCH(int, id);
        QFETCH(QString, expected);
        build();
        const QUrl url = m_music->sourceOf(id);
        if (expected == "local") {
            // For track 12 the path ends in "/assets/tracks/12.mp3", the file build() wrote.
            QVERIFY(url.isLocalFile());
            QCOMPARE(url.toLocalFile(),
                     m_store->settings().storageDir + "/assets/tracks/" + QString::number(id)
                         + ".mp3");
        } else {
            QCOMPARE(url.toString(), expected);
        }
    }

    // Entries 0 and 1 belong to Album A and share its link; 2 and 3 belong to Album B, which has
    // none. Lyrics count only as non-empty text, so "", a missing value and the number 5 all give
    // false.
    void controls_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("albumLink"); // empty: "Buy Album" hidden
        QTest::addColumn<QString>("songLink"); // empty: "Buy Song" hidden
        QTest::addColumn<bool>("lyrics");
        QTest::addRow("both links, lyrics") << 0 << "http://shop/a"
                                            << "http://shop/t11" << true;
        QTest::addRow("no song link, empty lyrics") << 1 << "http://shop/a"
                                                    << "" << false;
        QTest::addRow("no album link, no lyrics") << 2 << ""
                                                  << "http://shop/t13" << false;
        QTest::addRow("neither link, lyrics not a text") << 3 << ""
                                                         << "" << false;
    }
    void controls()
    {
        QFETCH(int, entry);
        QFETCH(QString, albumLink);
        QFETCH(QString, songLink);
        QFETCH(bool, lyrics);
        build();
        open(entry);
        QCOMPARE(m_page->buyAlbumButton()->visible(), !albumLink.isEmpty());
        QCOMPARE(m_page->buySongButton()->visible(), !songLink.isEmpty());
        QCOMPARE(m_page->lyricsRow()->visible(), lyrics);
        m_page->buyAlbum();
        m_page->buySong();
        QStringList opened;
        for (const QString &link : {albumLink, songLink}) {
            if (!link.isEmpty())
                opened << link;
        }
        QCOMPARE(m_links, opened);

        QString lyricsPage;
        QVariant params;
        m_store->bus.listen<GotoEvent>(GotoEvent::GOTO, m_page, [&](GotoEvent &e) {
            lyricsPage = e.page;
            params = e.params;
        });
        // The request is sent with the shown track's ID even for entries whose lyrics row is
        // hidden.
        m_page->openLyrics();
        QCOMPARE(lyricsPage, QStringLiteral("songLyrics"));
        QCOMPARE(params.toMap().value("trackID").toInt(), IDS[entry]);
    }

    void layout()
    {
        build(true);
        QVERIFY(!m_page->pauseButton()->visible());
        // Enlarged by a quarter, and with the screen's width as the gaps between them are.
        const qreal width = ResizeUtil::getResizedWidthDimension(1);
        QCOMPARE(m_page->playButton()->scaleX(), 1.25 * width);
        QCOMPARE(m_page->nextButton()->scaleY(), 1.25 * width);
        QCOMPARE(m_page->coverHolder()->scaleX(), width);
        // Transport left to right, the buy buttons above it.
        QVERIFY(m_page->previousButton()->x() < m_page->playButton()->x());
        QVERIFY(m_page->playButton()->x() + m_page->playButton()->width()
                < m_page->nextButton()->x());
        QVERIFY(m_page->buyAlbumButton()->y() + m_page->buyAlbumButton()->height()
                < m_page->playButton()->y());
        // The lyrics row ends exactly at the bottom of the page.
        QCOMPARE(m_page->lyricsRow()->y() + m_page->lyricsRow()->height(),
                 BasePage::currentHeight());

        open(0);
        QVERIFY(m_page->reflection());
        // The width scales with the screen, while the one-unit shift to the left does not.
        QCOMPARE(m_page->reflection()->width(), 111.0 * width);
        QCOMPARE(m_page->reflection()->x(), m_page->coverHolder()->x() - 1);
        QCOMPARE(m_page->reflection()->y(),
                 m_page->coverHolder()->y() + m_page->coverHolder()->height());
        // The reflection sits directly before the cover holder among the page's children.
        QCOMPARE(m_page->childIndex(m_page->reflection()) + 1,
                 m_page->childIndex(m_page->coverHolder()));
        QCOMPARE(m_page->albumTitle()->text(), QStringLiteral("Album A"));
        QVERIFY(m_page->albumTitle()->y()
                >= m_page->trackTitle()->y() + m_page->trackTitle()->height());

        // A new track replaces the reflection.
        const Reflection *first = m_page->reflection();
        m_page->next();
        QVERIFY(m_page->reflection() && m_page->reflection() != first);
        // The previous cover has to leave the holder when the new one enters.
        QCOMPARE(m_page->coverHolder()->numChildren(), 1);
    }

    // The player and the music list read the store's one catalogue; a changed module gives a
    // new one, while a page keeps the one it was made with.
    void sharedCatalogue()
    {
        build();
        Model *store = m_store->store.get();
        // Holding this reference keeps the old catalogue alive, so the later inequality compares
        // two existing objects.
        const std::shared_ptr<const TrackCatalog> before = store->trackCatalog();
        QCOMPARE(&m_page->songDetails(), before.get());
        QCOMPARE(store->trackCatalog(), before);

        QFile tracks(store->localURL(QStringLiteral("qxconfig:///QXTracks.json")));
        // Opening for writing empties the file, so track 11 is the one record left in it.
        QVERIFY(tracks.open(QIODevice::WriteOnly));
        tracks.write(QJsonDocument(QJsonObject {{"QXTrack[11]", QJsonObject {{"name", "Renamed"}}}})
                         .toJson());
        // Closing flushes the data, which must be on disk before loadData() reads it.
        tracks.close();
        MusicFixture::waitFor(&m_store->bus, Model::LOCAL_DATA_LOADED,
                              [store] { store->loadData(); });

        // Entry 1 still exists but has an empty name, because the tracks file was rewritten and
        // the list of IDs was not.
        const std::shared_ptr<const TrackCatalog> after = store->trackCatalog();
        QVERIFY(after != before);
        QCOMPARE(after->entries().at(0).trackName, QStringLiteral("Renamed"));
        QCOMPARE(after->entries().at(1).trackName, QString());
        QCOMPARE(m_page->songDetails().entries().at(0).trackName, QStringLiteral("Eleven"));
    }
};

// The include below is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestSongDetail)
#include "tst_songdetail.moc"
