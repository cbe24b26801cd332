/*
 * Drives a TopTitleBar on a real stage and checks its title, back button, player group, layout and
 * fading. Apart from the test of ArrowButton alone, a test calls setUp, which writes the modules,
 * loads the store and only then creates the bar from the loaded model. The bar is then driven in
 * two ways: through the controller, with page requests, audio calls and transitions, and through
 * pageChange, which dispatches the page change event by hand. Taps are real mouse clicks on the
 * stage, and the events they cause are collected in m_events. The order in cleanup matters, since
 * bar and pages both refer to the store.
 */
#include "ModuleFixture.h"
#include "TestSupport.h"

#include "controller/Controller.h"
#include "display/TopTitleBar.h"
#include "events/MusicEvent.h"
#include "events/PageChangeEvent.h"
#include "model/PageTypes.h"
#include "pages/abstract/BasePage.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/ArrowButton.h"
#include "ui/PlayButton.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

#include <optional>

namespace {

// With six tabs the fifth and sixth pages are reached through the More page and get a back button;
// with five tabs the fifth is a tab page like the others and gets none.
const QStringList kSixTabs = {"QXHome", "QXMusic", "QXVideos", "QXTwitter", "QXPhotos", "QXShows"};
const QStringList kFiveTabs = {"QXHome", "QXMusic", "QXVideos", "QXTwitter", "QXPhotos"};

} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModuleFixture> m_store;
    std::unique_ptr<Stage> m_stage;
    // Owns the pages that events point to. They must outlive every event that is dispatched, so
    // they are released only in cleanup.
    std::map<QString, std::unique_ptr<BasePage>> m_pages;
    // A plain pointer, because the bar belongs to the stage's tree; cleanup clears it once the
    // stage is gone.
    TopTitleBar *m_bar = nullptr;
    // Holds the type of each play request and the page name of each goto request, mixed in order
    // of arrival.
    QStringList m_events;

    // A store holding an app module with these tabs and a music module, and a bar set up on it.
    void setUp(const QStringList &tabs, bool playerEnabled = true,
               const QVariant &playable = QVariantList {3, 4},
               const QString &longName = QStringLiteral("Velmora"))
    {
        // An empty tab name is written as a null entry, not as an empty string.
        QVariantList tabEntries;
        for (const QString &tab : tabs)
            tabEntries.append(tab.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(tab));
        m_store->writeModule(QStringLiteral("QXApp"),
                             {{QStringLiteral("longName"), longName},
                              {QStringLiteral("tabBarButtons"), tabEntries},
                              {QStringLiteral("musicPlayerNavBarButtonEnabled"), playerEnabled}});
        // An invalid variant leaves the key out, which is a different case from a track list that
        // is present but empty.
        QVariantMap music;
        if (playable.isValid())
            music.insert(QStringLiteral("playableTrackIDs"), playable);
        m_store->writeModule(QStringLiteral("QXMusic"), music);
        // Both modules have to be written by now. If loading fails, QVERIFY returns from setUp
        // here, before a bar is created.
        QVERIFY(m_store->load());

        Controller *controller = m_store->controller();
        m_bar = new TopTitleBar(controller, BarModules(m_store->model()));
        m_stage->root()->addChild(m_bar);
        m_bar->initTitleBar();
        // Registered after initTitleBar, so nothing sent while the bar is being set up gets into
        // m_events.
        controller->listen(MusicEvent::PLAY_TRACK, this,
                           [this](Event &e) { m_events.append(e.type()); });
        controller->listen<GotoEvent>(GotoEvent::GOTO, this,
                                      [this](GotoEvent &e) { m_events.append(e.page); });
    }

    BasePage *page(const QString &name)
    {
        // The reference makes a new page land in the map itself. Asking twice for a name gives the
        // same object, so a page has one identity across the events of a test.
        auto &slot = m_pages[name];
        if (!slot)
            slot = std::make_unique<BasePage>(m_store->model(), m_store->controller(), name);
        return slot.get();
    }

    // last is the page left; by default the front of the history, as after a forward move.
    void pageChange(const QString &current, const QStringList &history,
                    std::optional<QString> last = std::nullopt)
    {
        QList<BasePage *> pages;
        for (const QString &name : history)
            pages.append(page(name));
        // Three cases: with no value given, the front of the history is used, or home if the
        // history is empty; a name is used as it stands; an empty name means that no page was left
        // and becomes a null pointer in the event.
        const QString left = last.value_or(history.value(0, PageTypes::HOME));
        PageChangeEvent event(page(current), left.isEmpty() ? nullptr : page(left), pages);
        m_store->controller()->dispatchEvent(event);
    }

    void tap(View *view)
    {
        // The centre goes from the view's coordinates to the scene and then to the viewport, so it
        // is right for scaled and nested views. The click reaches whatever lies at that point, so
        // a hidden button does not react.
        const QPointF centre = view->mapToScene(view->bounds().center());
        QTest::mouseClick(m_stage->viewport(), Qt::LeftButton, {}, m_stage->mapFromScene(centre));
    }

    // Where a view's drawing shows on screen.
    static QRectF onScreen(View *view) { return view->mapToScene(view->bounds()).boundingRect(); }

private Q_SLOTS:
    void init()
    {
        // Set before the stage and the bar exist, because the bar's measures are derived from it.
        ResizeUtil::setScreenSize(QSize(480, 800));
        m_store = std::make_unique<ModuleFixture>();
        m_stage = std::make_unique<Stage>(QSize(480, 800));
        m_stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_stage.get()));
        m_events.clear();
    }

    void cleanup()
    {
        // The stage goes first because the bar in it uses the store's controller and model. The
        // pages were built with the same two objects, so they must go before the store as well.
        m_stage.reset();
        m_bar = nullptr;
        m_pages.clear();
        m_store.reset();
    }

    void backButtonRules_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("last"); // the page left; empty: none
        QTest::addColumn<QString>("label"); // empty: no back button

        QTest::addRow("six tabs, fifth from More")
            << kSixTabs << "photos" << QStringList {"more", "home"} << "more"
            << "More";
        QTest::addRow("six tabs, sixth from More")
            << kSixTabs << "shows" << QStringList {"more", "music"} << "more"
            << "More";
        QTest::addRow("six tabs, the More page")
            << kSixTabs << "more" << QStringList {"home"} << "home"
            << "";
        QTest::addRow("six tabs, fourth tab")
            << kSixTabs << "twitter" << QStringList {"home"} << "home"
            << "";
        QTest::addRow("five tabs, fifth tab")
            << kFiveTabs << "photos" << QStringList {"music", "home"} << "music"
            << "";
        QTest::addRow("not a tab")
            << kFiveTabs << "songDetails" << QStringList {"music", "home"} << "music"
            << "Music";
        // The page title "Official Videos" has 15 characters, too many for the button, so the
        // first 7 and three dots remain.
        QTest::addRow("not a tab, long title")
            << kFiveTabs << "videoDetails" << QStringList {"officialVideos", "videos"}
            << "officialVideos"
            << "Officia...";
        // Back from the lyrics: the label names the page back leads to, not the one just left.
        QTest::addRow("after a backward move")
            << kFiveTabs << "songDetails" << QStringList {"music", "home"} << "songLyrics"
            << "Music";
        // Both the history and the page left are empty, so there is nowhere to go back to,
        // although the page is not a tab.
        QTest::addRow("no page left") << kFiveTabs << "songDetails" << QStringList {} << ""
                                      << "";
    }

    void backButtonRules()
    {
        QFETCH(QStringList, tabs);
        QFETCH(QString, current);
        QFETCH(QStringList, history);
        QFETCH(QString, last);
        QFETCH(QString, label);

        setUp(tabs);
        // Before the first page change the button must be hidden, so that its visibility below is
        // the work of that change.
        QVERIFY(!m_bar->btnBack()->isVisible());
        pageChange(current, history, last);
        QCOMPARE(m_bar->title(), page(current)->title());
        QCOMPARE(m_bar->btnBack()->isVisible(), !label.isEmpty());
        // The label is compared only when the button should show; a hidden button may carry any
        // text.
        if (!label.isEmpty())
            QCOMPARE(m_bar->backButton()->label(), label);
    }

    void backButtonLeadsBackAndHidesOnTabPages()
    {
        setUp(kFiveTabs);
        Controller *controller = m_store->controller();
        // gotoPage records the request that a later back relies on, and pageChange tells the bar
        // which page is showing. The test needs both, in this order, for each move.
        controller->gotoPage(PageTypes::MUSIC);
        pageChange(PageTypes::MUSIC, {PageTypes::HOME});
        QVERIFY(!m_bar->btnBack()->isVisible());
        controller->gotoPage(PageTypes::SONG_DETAILS);
        pageChange(PageTypes::SONG_DETAILS, {PageTypes::MUSIC, PageTypes::HOME});
        QVERIFY(m_bar->btnBack()->isVisible());
        QCOMPARE(m_bar->backButton()->label(), QStringLiteral("Music"));

        tap(m_bar->btnBack());
        QCOMPARE(controller->currentRequest().page, PageTypes::MUSIC);
        // Tells a step back from a fresh forward request to the same page, which the page name
        // alone could not.
        QVERIFY(controller->currentRequest().isBack);
        pageChange(PageTypes::MUSIC, {PageTypes::HOME});
        QVERIFY(!m_bar->btnBack()->isVisible());
        QCOMPARE(m_bar->title(), QStringLiteral("Music"));
    }

    void backLabelShortening_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("shown");
        QTest::addRow("short") << "Back" << 7 << "Back";
        QTest::addRow("eleven characters") << "Biographies" << 7 << "Biographies";
        // The limit lies between 11 and 12 characters: "Biographies" stays whole, while "Photo
        // Albums" is cut to its first 7 characters, "Photo A", and three dots.
        QTest::addRow("twelve characters") << "Photo Albums" << 7 << "Photo A...";
        QTest::addRow("Official Videos") << "Official Videos" << 7 << "Officia...";
        QTest::addRow("keeping four") << "Official Videos" << 4 << "Offi...";
    }

    void backLabelShortening()
    {
        QFETCH(QString, label);
        QFETCH(int, keep);
        QFETCH(QString, shown);

        ArrowButton button(ArrowButton::Points::Back);
        button.setLabel(QStringLiteral("Back"));
        // Measured with "Back" as the reference for the stretching check at the end.
        const qreal shortWidth = button.width();
        button.setLabel(label, keep);
        QCOMPARE(button.label(), shown);
        // The face stretches with the label and still holds it whole.
        const QRectF text = button.labelField()->mapRectToParent(button.labelField()->bounds());
        // The text's rectangle was mapped into the button's coordinates, in which the end piece
        // and the background are placed too, so the edges can be compared directly.
        QVERIFY(button.endPiece()->x() + button.endPiece()->width() > text.right());
        QVERIFY(button.mcBg()->x() < text.left());
        // A label no longer than "Back" gives no reason to expect a wider button.
        if (shown.size() > 4)
            QVERIFY(button.width() > shortWidth);
    }

    void playerGroupVisibility_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QVariant>("playable");
        QTest::addColumn<bool>("hasMusic");
        QTest::addRow("enabled with tracks") << true << QVariant(QVariantList {3, 4}) << true;
        QTest::addRow("disabled") << false << QVariant(QVariantList {3, 4}) << false;
        QTest::addRow("no track list") << true << QVariant() << false;
        QTest::addRow("empty track list") << true << QVariant(QVariantList {}) << false;
    }

    void playerGroupVisibility()
    {
        QFETCH(bool, enabled);
        QFETCH(QVariant, playable);
        QFETCH(bool, hasMusic);

        setUp(kFiveTabs, enabled, playable);
        QCOMPARE(m_bar->hasMusic(), hasMusic);
        QCOMPARE(m_bar->btnPlayer()->isVisible(), hasMusic);
        // Asks for the play button's state within its group. isVisible would be false whenever the
        // group is hidden, and so could not show that the button itself is on.
        QVERIFY(m_bar->btnPlay()->isVisibleTo(m_bar->btnPlayer()));
        Controller *controller = m_store->controller();
        controller->gotoPage(PageTypes::MUSIC);
        QCOMPARE(m_bar->btnPlayer()->isVisible(), hasMusic);
        // The song details page hides the whole group, and the next page brings it back, but only
        // if there is music. No page change event is needed; the controller's requests are enough.
        controller->gotoPage(PageTypes::SONG_DETAILS);
        QVERIFY(!m_bar->btnPlayer()->isVisible());
        controller->gotoPage(PageTypes::SHOWS);
        QCOMPARE(m_bar->btnPlayer()->isVisible(), hasMusic);
    }

    void playerFollowsPlayback()
    {
        setUp(kFiveTabs);
        Controller *controller = m_store->controller();
        controller->gotoPage(PageTypes::MUSIC);
        // Drops the goto request recorded just above, so that the tap's event is the only one in
        // the list.
        m_events.clear();

        tap(m_bar->btnPlay());
        QCOMPARE(m_events, QStringList {MusicEvent::PLAY_TRACK});

        // The tap only sent a play request. The bar switches to Now Playing when the controller
        // reports playback, which is triggered here by hand.
        controller->audioPlay();
        QVERIFY(m_bar->isMusicPlaying());
        QVERIFY(m_bar->btnCurrent()->isVisible());
        QVERIFY(!m_bar->btnPlay()->isVisible());
        QCOMPARE(m_bar->nowPlayingButton()->label(), QStringLiteral("Now Playing"));
        // Now Playing takes the play button's place at the right edge.
        QVERIFY(qAbs(onScreen(m_bar->btnCurrent()).right() - onScreen(m_bar->btnPlay()).right())
                < 1);

        tap(m_bar->btnCurrent());
        QCOMPARE(controller->currentRequest().page, PageTypes::SONG_DETAILS);
        QVERIFY(!m_bar->btnPlayer()->isVisible());
        QVERIFY(controller->back());
        QVERIFY(m_bar->btnPlayer()->isVisible());
        QVERIFY(m_bar->btnCurrent()->isVisible());

        controller->audioPause();
        QVERIFY(!m_bar->isMusicPlaying());
        QVERIFY(m_bar->btnPlay()->isVisible());
        QVERIFY(!m_bar->btnCurrent()->isVisible());
    }

    void noTouchesDuringATransition()
    {
        setUp(kFiveTabs);
        Controller *controller = m_store->controller();
        controller->gotoPage(PageTypes::MUSIC);
        controller->gotoPage(PageTypes::SONG_DETAILS);
        pageChange(PageTypes::SONG_DETAILS, {PageTypes::MUSIC, PageTypes::HOME});
        // The player group is hidden on song details, so a further page is needed to have the play
        // button to tap. No page change is dispatched for it, so the back button stays as it was.
        controller->gotoPage(PageTypes::SHOWS);
        m_events.clear();

        // Between start and end of a transition both buttons must ignore clicks. The same two taps
        // are repeated afterwards to show that only the transition held them back.
        controller->startPageTransition();
        tap(m_bar->btnPlay());
        tap(m_bar->btnBack());
        QVERIFY(m_events.isEmpty());
        controller->endPageTransition();
        tap(m_bar->btnPlay());
        QCOMPARE(m_events, QStringList {MusicEvent::PLAY_TRACK});
        tap(m_bar->btnBack());
        // The history is music, song details, shows, so one step back leads to song details. Its
        // goto request comes after the play request in the list, hence last().
        QCOMPARE(m_events.last(), PageTypes::SONG_DETAILS);
    }

    void titleAndLayout()
    {
        // Written before setUp, because setUp loads the store and the title is needed from the
        // loaded module.
        m_store->writeModule(QStringLiteral("QXShows"),
                             {{QStringLiteral("navigationBarTitle"),
                               QStringLiteral("Every Concert Of The Coming Season")}});
        setUp(kFiveTabs, true, QVariantList {3},
              QStringLiteral("The Extraordinarily Long Name Of This Artist"));
        // The long name until the first page change, shortened to keep clear of the player.
        QCOMPARE(m_bar->title(), QStringLiteral("The Extraordinarily Long Name Of This Artist"));
        QVERIFY(m_bar->txtPageTitle()->text().endsWith(QStringLiteral("...")));
        const QRectF title = onScreen(m_bar->txtPageTitle());
        QVERIFY(title.right() <= onScreen(m_bar->btnPlay()).left());
        m_store->controller()->audioPlay();
        // The rectangle was taken before playback began, so the title must already have left room
        // for the Now Playing button, not just for the play button.
        QVERIFY(title.right() <= onScreen(m_bar->btnCurrent()).left());

        // A short title stands centred on the bar; a long back label does not move the area.
        const qreal areaX = m_bar->titleGroup()->x();
        pageChange(PageTypes::VIDEO_DETAILS, {PageTypes::OFFICIAL_VIDEOS, PageTypes::VIDEOS});
        QCOMPARE(m_bar->titleGroup()->x(), areaX);
        QCOMPARE(m_bar->txtPageTitle()->text(), QStringLiteral("Video Details"));
        // 240 is the middle of the 480 wide screen; a deviation of less than one pixel is allowed.
        QVERIFY(qAbs(onScreen(m_bar->txtPageTitle()).center().x() - 240) < 1);

        // A long title keeps clear of a long back label too.
        pageChange(PageTypes::SHOWS, {PageTypes::OFFICIAL_VIDEOS, PageTypes::VIDEOS});
        QCOMPARE(m_bar->title(), QStringLiteral("Every Concert Of The Coming Season"));
        QVERIFY(m_bar->txtPageTitle()->text().endsWith(QStringLiteral("...")));
        QVERIFY(onScreen(m_bar->txtPageTitle()).left() >= onScreen(m_bar->btnBack()).right());
        QVERIFY(onScreen(m_bar->txtPageTitle()).right() <= onScreen(m_bar->btnCurrent()).left());
    }

    void titleTakesThePlayersRoomWithoutMusic()
    {
        setUp(kFiveTabs, false, QVariantList {3},
              QStringLiteral("The Extraordinarily Long Name Of This Artist"));
        const QRectF title = onScreen(m_bar->txtPageTitle());
        QVERIFY(m_bar->txtPageTitle()->text().endsWith(QStringLiteral("...")));
        // The hidden play button still has a position, which marks where the player's room would
        // begin; the title has to reach beyond it.
        QVERIFY(title.right() > onScreen(m_bar->btnPlay()).left());
        QVERIFY(title.right() <= 480);
    }

    // However long a module's title, it is cut in one measure to what the bar can show.
    void enormousTitleIsCutToItsRoom()
    {
        setUp(kFiveTabs, false, QVariantList {3}, QString(100000, u'W'));
        const QString shown = m_bar->txtPageTitle()->text();
        QVERIFY(shown.endsWith(QStringLiteral("...")));
        QVERIFY(shown.size() < 100);
        QVERIFY(onScreen(m_bar->txtPageTitle()).right() <= 480);
    }

    void facesSitCentred_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addRow("320x480") << QSize(320, 480);
        QTest::addRow("480x800") << QSize(480, 800);
        QTest::addRow("1080x1920") << QSize(1080, 1920);
    }

    void facesSitCentred()
    {
        QFETCH(QSize, screen);
        // Replaces the size from init before the bar is built. The stage window keeps its 480 by
        // 800, which does not matter because positions are compared in scene coordinates.
        ResizeUtil::setScreenSize(screen);
        setUp(kFiveTabs);
        pageChange(PageTypes::SONG_DETAILS, {PageTypes::MUSIC});
        // Playback is needed for the Now Playing face, just as the page change above is needed for
        // the back button.
        m_store->controller()->audioPlay();

        const qreal middle = TopTitleBar::currentStandardHeight() / 2;
        QVERIFY(qAbs(onScreen(m_bar->backButton()->mcBg()).center().y() - middle) < 0.5);
        QVERIFY(qAbs(onScreen(m_bar->nowPlayingButton()->mcBg()).center().y() - middle) < 0.5);
        // The play symbol sits 2 lower in its button than the face it replaces.
        const qreal drop = 2 * TopTitleBar::HOLDER_SCALE * ResizeUtil::getResizedHeightDimension(1);
        // The offset of 2 is in design units, so it passes through the holder's scale and the
        // screen's height factor before it is compared with pixels.
        QVERIFY(qAbs(onScreen(m_bar->playButton()->picture()).center().y() - middle - drop) < 1);
        QCOMPARE(m_bar->height(), TopTitleBar::currentStandardHeight());
    }

    void showAndHide()
    {
        // Created before any fade starts, so that animation time moves only in the steps given to
        // run and the checks do not depend on real time.
        ManualAnimationDriver driver;
        setUp(kFiveTabs);
        m_bar->hideBar();
        // Partway through the fade the bar is still visible. It is hidden only at the end, within
        // 250 + 300 = 550 ms, when its alpha has reached 0.
        driver.run(250);
        QVERIFY(m_bar->isVisible());
        driver.run(300);
        QVERIFY(!m_bar->isVisible());
        QCOMPARE(m_bar->alpha(), 0.0);
        m_bar->showBar();
        // Showing works the other way round: the bar is visible at once, and its alpha is back at
        // 1 within 550 ms.
        QVERIFY(m_bar->isVisible());
        driver.run(550);
        QCOMPARE(m_bar->alpha(), 1.0);
    }
};

// The private slots run in the order of their declaration, with init and cleanup around each data
// row, so every row gets a new store, stage and event list.
QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
