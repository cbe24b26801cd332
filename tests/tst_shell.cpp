/*
 * Puts the whole shell on a stage with made-up modules and checks its start, the back key, the tab
 * highlight and the preview runner. start() builds the objects but leaves the shell idle, so a
 * case can attach its signal spies before it calls initApp(). Two clocks are at work: animations
 * move only when a case advances the manual driver, while loading and deferred work need the event
 * loop, which the QTRY macros and qWait() turn. cleanup() takes everything down after each row,
 * but GStreamer, once loaded, stays in the process, so one static flag outlives the cases.
 */
#include "ModuleFixture.h"
#include "TestSupport.h"

#include "app/PreviewRunner.h"
#include "app/Velmora.h"
#include "controller/PlayerController.h"
#include "display/BottomTabBar.h"
#include "display/PageContainer.h"
#include "display/TopTitleBar.h"
#include "events/GoBackEvent.h"
#include "model/PageTypes.h"
#include "pages/SongDetailPage.h"
#include "pages/abstract/BasePage.h"
#include "platform/Bitmap.h"
#include "platform/Device.h"
#include "platform/GstAudioPlayer.h"
#include "platform/Stage.h"
#include "ui/TabBarButton.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class ShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The same size that start() gives the stage. The layout checks compare positions with the
    // stage's height, so the two must be changed together.
    void initTestCase() { ResizeUtil::setScreenSize({480, 800}); }
    void cleanup();

    void startUp_data();
    void startUp();
    void firstFrameLetsTheRestStart();
    void backKey_data();
    void backKey();
    void secondDataLoadedBuildsNothing();
    void tabHighlightOnGoBack_data();
    void tabHighlightOnGoBack();
    void previewPlan();
    void previewWritesEveryPage();
    void previewFailsWithoutContent();

private:
    void start(const QString &arch);
    void pressBack();
    // Pixels held by the pictures on the launch screen.
    [[nodiscard]] qsizetype launchPicturePixels() const;
    // Whether the GStreamer library is mapped into this process.
    [[nodiscard]] static bool mapsGStreamer();
    // Whether a case before this one prepared its player, mapping GStreamer for the process.
    static inline bool s_playerPrepared = false;

    // Declared so that the automatic destruction, which runs backwards, has the same order as
    // cleanup(): the stage first, the driver last.
    std::unique_ptr<ManualAnimationDriver> m_driver;
    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<Stage> m_stage;
    // Not owned here: it is added to the stage's root, and cleanup() merely clears the pointer
    // once the stage is gone.
    Velmora *m_shell = nullptr;
    // How often the device asked to quit in the current row.
    int m_quits = 0;
};

// Builds one case's objects around the given architecture name. It does not call initApp(), so
// nothing has been loaded or shown when it returns.
void ShellTest::start(const QString &arch)
{
    // Several cases lean on these modules. The four tabs fix the number and order of the tab
    // buttons, the title "Bio" differs on purpose from the page name "biography", and the track
    // IDs give the preview its song pages.
    m_fixture = std::make_unique<ModuleFixture>(QMap<QString, QJsonObject> {
        {QStringLiteral("QXApp"),
         {{QStringLiteral("identifier"), 42},
          {QStringLiteral("longName"), QStringLiteral("Nova Vale")},
          {QStringLiteral("backgroundColor"), QStringLiteral("(0,0,0,1)")},
          {QStringLiteral("tabBarButtons"),
           QJsonArray {QStringLiteral("QXHome"), QStringLiteral("QXMusic"),
                       QStringLiteral("QXBiography"), QStringLiteral("QXSites")}}}},
        {QStringLiteral("QXHome"), {{QStringLiteral("tabBarTitle"), QStringLiteral("Home")}}},
        {QStringLiteral("QXMusic"),
         {{QStringLiteral("tabBarTitle"), QStringLiteral("Music")},
          {QStringLiteral("playableTrackIDs"), QJsonArray {7, 9}}}},
        {QStringLiteral("QXBiography"), {{QStringLiteral("tabBarTitle"), QStringLiteral("Bio")}}},
        {QStringLiteral("QXSites"), {{QStringLiteral("tabBarTitle"), QStringLiteral("Sites")}}},
    });
    Settings settings = m_fixture->settings();
    // The shell reads its settings and asks the device, so both are given the same name.
    settings.arch = arch;
    m_controller = std::make_unique<Controller>();
    m_device = std::make_unique<Device>(arch);
    // Counts instead of ending the process, so that backKey() can check for exactly one request or
    // none.
    m_device->setQuitHandler([this] { ++m_quits; });
    // In place before the stage and the shell exist, and taken away after both, so it is there for
    // as long as they may hold animations.
    m_driver = std::make_unique<ManualAnimationDriver>();
    m_stage = std::make_unique<Stage>(QSize(480, 800));
    // The shell gets plain pointers to the controller and the device, so both have to outlive it.
    m_shell = new Velmora(settings, m_controller.get(), m_device.get());
    m_stage->root()->addChild(m_shell);
}

// The order matters: the player is asked first, while the shell can still be reached, then the
// stage goes along with the shell, and only then the device and the controller that the shell
// points to.
void ShellTest::cleanup()
{
    // There may be no shell, as in previewPlan(), or no player yet, as when initApp() was never
    // called.
    if (m_shell && m_shell->playerController()) {
        // The flag is only ever raised. A later row may use a player that was not prepared, but
        // the library an earlier one loaded is still mapped.
        if (auto *player = qobject_cast<GstAudioPlayer *>(m_shell->playerController()->player()))
            s_playerPrepared = s_playerPrepared || player->isPrepared();
    }
    m_stage.reset();
    m_shell = nullptr;
    m_device.reset();
    m_controller.reset();
    m_fixture.reset();
    m_driver.reset();
    // The count would otherwise carry over into the next row of backKey().
    m_quits = 0;
}

// Hands press and release straight to the stage, so neither window focus nor a shown window is
// needed. sendEvent() delivers before it returns, which is why the events may live on the stack.
void ShellTest::pressBack()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(m_stage.get(), &press);
    QCoreApplication::sendEvent(m_stage.get(), &release);
}

// Adds up width times height for each Bitmap below the launch screen, visible or not: one picture
// of 480 by 800 counts 384000. A sum of 0 after the start therefore means that the image data was
// let go, not just hidden.
qsizetype ShellTest::launchPicturePixels() const
{
    qsizetype pixels = 0;
    // A list of views still to visit takes the place of recursion. The order of the visits does
    // not affect the sum.
    QList<View *> views {m_shell->launchScreen()};
    while (!views.isEmpty()) {
        View *view = views.takeLast();
        if (auto *picture = qobject_cast<Bitmap *>(view))
            pixels += picture->image().width() * picture->image().height();
        views.append(view->children());
    }
    return pixels;
}

// Linux lists each mapped library with its path in this file. The search text ends at ".so", so a
// version suffix after it still matches. Where the file cannot be opened the answer is false.
bool ShellTest::mapsGStreamer()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libgstreamer-1.0.so");
}

void ShellTest::startUp_data()
{
    QTest::addColumn<QString>("arch");
    // In a full run this row comes first and prepares its player, so the phone row starts with
    // GStreamer already mapped and s_playerPrepared set.
    QTest::newRow("desktop") << QStringLiteral("x86_64");
    QTest::newRow("phone") << QStringLiteral("ARM");
}

void ShellTest::startUp()
{
    QFETCH(QString, arch);
    start(arch);
    QSignalSpy shown(m_shell, &Velmora::contentShown);
    QSignalSpy ready(m_shell, &Velmora::ready);
    m_shell->initApp();
    // The event loop has not turned since initApp(), so this is the state the shell sets up at
    // once, before any content has arrived.
    QVERIFY(m_device->isFullScreen());
    QVERIFY(m_shell->launchScreen()->isVisible());
    QVERIFY(!m_shell->applicationContent()->isVisible());
    QCOMPARE(m_shell->closeButton()->x(), Velmora::CLOSE_BUTTON_X);

    // Waiting turns the event loop but not the animation driver. However long loading takes, the
    // fades are still at their beginning in the checks that follow.
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    PageContainer *container = m_shell->container();
    QVERIFY(container);
    QCOMPARE(container->currentPage()->pageName(), QStringLiteral("home"));
    QVERIFY(m_shell->applicationContent()->contains(container));
    QCOMPARE(m_shell->tabBar()->controllers().size(), 4);
    // Still fading: the launch screen stays until its fade ends.
    QVERIFY(m_shell->launchScreen()->isVisible());
    QVERIFY(launchPicturePixels() > 0);
    QVERIFY(m_device->isFullScreen());
    // The first frame shows the home page only: no other page is built for it.
    QCOMPARE(container->numChildren(), 1);
    // Attached before time moves on, since the other pages are built later and the signal is
    // awaited further down.
    QSignalSpy built(container, &PageContainer::allPagesBuilt);
    // The media backend and the desktop's media controls wait until the start has settled.
    auto *song = qobject_cast<SongDetailPage *>(container->page(PageTypes::SONG_DETAILS));
    QVERIFY(song);
    // The page draws the shell's music; the shell warms its player up.
    QVERIFY(m_shell->playerController());
    QCOMPARE(song->playerController(), m_shell->playerController());
    auto *player = qobject_cast<GstAudioPlayer *>(m_shell->playerController()->player());
    QVERIFY(player);
    QVERIFY(!player->isPrepared());
    // Nor is GStreamer loaded for it, unless an earlier case did so.
    QCOMPARE(mapsGStreamer(), s_playerPrepared);
    QVERIFY(!m_shell->mediaControls());

    // Takes the animations past the end of the fades in one go; the ready signal tells that they
    // are over.
    m_driver->run(1100);
    QCOMPARE(ready.size(), 1);
    // Once settled, the other pages are built while nothing else is to do.
    QTRY_COMPARE(built.size(), 1);
    // One page that was not part of the first frame stands for the rest.
    QVERIFY(container->isBuilt(PageTypes::BIOGRAPHY));
    QTRY_VERIFY(player->isPrepared());
    QVERIFY(mapsGStreamer());
    QVERIFY(m_shell->mediaControls());
    // Warming up loads the backend but picks no track.
    QVERIFY(player->source().isEmpty());
    QVERIFY(!m_shell->launchScreen()->isVisible());
    // The same sum was above 0 while the launch screen was fading.
    QCOMPARE(launchPicturePixels(), 0);
    QVERIFY(!m_device->isFullScreen());
    // The casts give all elements of the braced list one type, without which the loop could not
    // deduce it.
    for (View *view : {m_shell->applicationContent(), static_cast<View *>(m_shell->titleBar()),
                       static_cast<View *>(m_shell->tabBar()), m_shell->closeButton()}) {
        QVERIFY(view->isVisible());
        QCOMPARE(view->alpha(), 1.0);
    }
    // The status bar's strip stays free at the top, the page area sits between the bars below
    // it and the tab bar ends at the screen's bottom, on the phone as on a desktop.
    QCOMPARE(m_shell->titleBar()->mapToScene(QPointF()).y(), BasePage::getStatusBarHeight());
    QCOMPARE(container->mapToScene(QPointF()).y(),
             BasePage::getStatusBarHeight() + TopTitleBar::currentStandardHeight());
    const QRectF tabBar = m_shell->tabBar()->mapRectToScene(m_shell->tabBar()->bounds());
    QCOMPARE(tabBar.top(),
             BasePage::getStatusBarHeight() + TopTitleBar::currentStandardHeight()
                 + BasePage::currentHeight());
    // The stage is 800 high, so with the check before this one the status strip, title bar, page
    // area and tab bar add up to exactly 800, with no gap and no overlap.
    QCOMPARE(tabBar.bottom(), qreal(m_stage->screenSize().height()));
}

// In a window, the media backend and the media controls start once the first frame with the
// bars has been painted, while the fades still run.
void ShellTest::firstFrameLetsTheRestStart()
{
    start(QStringLiteral("x86_64"));
    // startUp() leaves the stage hidden, so nothing is painted there and the backend waits for the
    // start to settle. Here a real, exposed window is needed for the earlier trigger, the painted
    // frame.
    m_stage->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage.get()));
    QSignalSpy shown(m_shell, &Velmora::contentShown);
    QSignalSpy ready(m_shell, &Velmora::ready);
    m_shell->initApp();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    auto *player = qobject_cast<GstAudioPlayer *>(m_shell->playerController()->player());
    QVERIFY(player);
    // Frames with the bars still transparent do not count.
    QTest::qWait(50);
    QVERIFY(!player->isPrepared());
    // Far enough for the bars to begin to show, but short of the end of the fades, as the empty
    // ready spy confirms below.
    m_driver->run(100);
    QTRY_VERIFY(player->isPrepared());
    QVERIFY(m_shell->mediaControls());
    QCOMPARE(ready.size(), 0);
    QVERIFY(m_shell->launchScreen()->isVisible());
    m_driver->run(1100);
    QCOMPARE(ready.size(), 1);
}

void ShellTest::backKey_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("before"); // "", a page, or a page whose transition still runs
    QTest::addColumn<bool>("quits");
    QTest::addColumn<QString>("after");
    QTest::addRow("empty history quits") << "ARM"
                                         << "" << true << "home";
    QTest::addRow("goes back") << "ARM"
                               << "music" << false << "home";
    // There is a page to go back to, but the change to it has not finished. The key then quits,
    // and the music page stays current.
    QTest::addRow("during a transition quits") << "ARM"
                                               << "music running" << true << "music";
    // The history is the same as in "goes back", so only the architecture can explain that nothing
    // happens.
    QTest::addRow("ignored off the phone") << "x86_64"
                                           << "music" << false << "music";
    // If the name were compared with its letter case, this row would act like the one before it
    // and count no quit.
    QTest::addRow("arch name in any case") << "arm"
                                           << "" << true << "home";
}

void ShellTest::backKey()
{
    QFETCH(QString, arch);
    QFETCH(QString, before);
    QFETCH(bool, quits);
    QFETCH(QString, after);
    start(arch);
    QSignalSpy shown(m_shell, &Velmora::contentShown);
    m_shell->initApp();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    m_driver->run(1100);
    // Whether the application is active depends on the platform the test runs on, so the expected
    // value is worked out from that state instead of being fixed to true on the phone.
    QCOMPARE(m_device->keepsScreenAwake(),
             m_device->isArm() && QGuiApplication::applicationState() == Qt::ApplicationActive);

    if (!before.isEmpty()) {
        // The part before the first space is the page: "music" for both "music" and "music
        // running".
        m_controller->gotoPage(before.section(u' ', 0, 0));
        // Lets the page change finish. For a "running" row this is skipped, so that the key
        // arrives in the middle of it.
        if (!before.endsWith(QLatin1String("running")))
            m_driver->run(700);
    }
    pressBack();
    // Gives a change started by the key time to end before the current page is read.
    m_driver->run(700);
    QCOMPARE(m_quits, quits ? 1 : 0);
    QCOMPARE(m_shell->container()->currentPage()->pageName(), after);
}

void ShellTest::secondDataLoadedBuildsNothing()
{
    start(QStringLiteral("x86_64"));
    QSignalSpy shown(m_shell, &Velmora::contentShown);
    m_shell->initApp();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    PageContainer *container = m_shell->container();
    // Counts the container's siblings as well, so a second container built next to the first would
    // show up even if container() still returned the old one.
    const int views = container->parentView()->numChildren();

    Event again(Model::DATA_LOADED);
    m_controller->dispatchEvent(again);
    Event contentAgain(Model::CONTENT_LOADED);
    m_controller->dispatchEvent(contentAgain);
    QCOMPARE(m_shell->container(), container);
    QCOMPARE(container->parentView()->numChildren(), views);
    QCOMPARE(shown.size(), 1);
}

// The lit tab is found by comparing its label with the page name, ignoring case. "HOME" therefore
// lights "Home", while "biography" lights nothing because its tab is labelled "Bio".
void ShellTest::tabHighlightOnGoBack_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("active"); // label of the lit tab, empty for none
    QTest::addRow("label equals page") << "music"
                                       << "Music";
    QTest::addRow("any letter case") << "HOME"
                                     << "Home";
    QTest::addRow("label differs from page name") << "biography"
                                                  << "";
    QTest::addRow("not a tab") << "songDetails"
                               << "";
}

void ShellTest::tabHighlightOnGoBack()
{
    QFETCH(QString, page);
    QFETCH(QString, active);
    start(QStringLiteral("x86_64"));
    QSignalSpy shown(m_shell, &Velmora::contentShown);
    m_shell->initApp();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    const QList<TabBarButton *> tabs = m_shell->tabBar()->controllers();
    QStringList labels;
    for (TabBarButton *tab : tabs)
        labels.append(tab->btnLabel());
    // The extra parentheses keep the preprocessor from taking the commas in the braces as further
    // macro arguments.
    QCOMPARE(labels, (QStringList {"Home", "Music", "Bio", "Sites"}));

    // The event is dispatched directly, without a page change, so the highlight has to follow from
    // the name the event carries.
    GoBackEvent event(page);
    m_controller->dispatchEvent(event);
    // No label is empty, as checked above, so an empty "active" demands that every tab is dark,
    // the one lit at the start included.
    for (TabBarButton *tab : tabs)
        QCOMPARE(tab->isActive(), tab->btnLabel() == active);
}

// Needs only a loaded model, not a shell, so it uses a fixture of its own and does not call
// start().
void ShellTest::previewPlan()
{
    ModuleFixture fixture(QMap<QString, QJsonObject> {
        {QStringLiteral("QXApp"),
         {{QStringLiteral("identifier"), 42},
          {QStringLiteral("tabBarButtons"),
           QJsonArray {QStringLiteral("QXHome"), QStringLiteral("QXStore"), QJsonValue(),
                       QStringLiteral("QXMusic"), QStringLiteral("QXBrowser"),
                       QStringLiteral("QXVideos"), QStringLiteral("QXMusic")}}}},
        {QStringLiteral("QXMusic"), {{QStringLiteral("playableTrackIDs"), QJsonArray {12, 4}}}},
        {QStringLiteral("QXVideos"),
         {{QStringLiteral("videoTags"), QJsonArray {QStringLiteral("live")}},
          {QStringLiteral("featuredVideos"), QJsonArray {QStringLiteral("abc")}}}},
        {QStringLiteral("QXTwitter"),
         {{QStringLiteral("hashtags"), QJsonArray {QStringLiteral("#nova")}}}},
    });
    Controller controller;
    const auto model = fixture.load(&controller);
    QStringList pages;
    for (const PreviewRunner::Step &step : PreviewRunner::plan(model.get()))
        pages.append(step.page);
    // Of the seven tab entries only two are left: home, the store, the null, the browser and the
    // second music entry yield no step. "more" follows the tabs, then the detail pages the content
    // allows. The Twitter page is there although its module is not a tab.
    QCOMPARE(pages,
             (QStringList {"music", "videos", "more", "songDetails", "songLyrics", "fanVideos",
                           "taggedVideos", "videoDetails", "twitterDetails"}));
    // The indexes below rely on the page list just compared; a mismatch there ends the case before
    // at() is reached.
    const QList<PreviewRunner::Step> steps = PreviewRunner::plan(model.get());
    // The first playable track in list order, 12, not the lowest ID.
    QCOMPARE(steps.at(3).params.toMap().value("trackID"), QVariant(12));
    QCOMPARE(steps.at(6).params, QVariant(QStringLiteral("live")));
    QCOMPARE(steps.at(8).params.toMap().value("type"), QVariant(QStringLiteral("#nova")));
}

void ShellTest::previewWritesEveryPage()
{
    start(QStringLiteral("x86_64"));
    QTemporaryDir out;
    PreviewRunner runner(m_shell, m_stage.get(), out.path());
    QSignalSpy finished(&runner, &PreviewRunner::finished);
    // Started ahead of initApp(), since the runner waits for the shell to report its content.
    runner.start();
    m_shell->initApp();
    QElapsedTimer clock;
    clock.start();
    // Each turn moves both clocks: step() the animations, qWait() the event loop. Without either
    // one the runner would get stuck between pages. The limit of 30 s is real time and ends the
    // loop if the runner does not finish.
    while (finished.isEmpty() && clock.elapsed() < 30000) {
        m_driver->step(16);
        QTest::qWait(1);
    }
    QCOMPARE(finished.size(), 1);
    // The signal's first argument is the result: 0 here, 1 in previewFailsWithoutContent().
    QCOMPARE(finished.first().first().toInt(), 0);
    // "home" heads the list although plan() has no step for it. The other tabs come next, then
    // "more" and the two song pages; the modules hold no videos or hashtags, so no such pages
    // appear.
    const QStringList expected {"home", "music",       "biography", "sites",
                                "more", "songDetails", "songLyrics"};
    QCOMPARE(runner.written(), expected);
    for (const QString &page : expected) {
        // A file that cannot be read gives a null image, whose size of 0 by 0 fails the
        // comparison.
        const QImage picture(out.filePath(page + QStringLiteral(".png")));
        QCOMPARE(picture.size(), QSize(480, 800));
    }
    // Rules out pictures beyond the expected ones.
    QCOMPARE(QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files).size(),
             expected.size());
    QVERIFY(QFileInfo(out.filePath(PreviewRunner::LAYOUT_REPORT)).isFile());
    // Beside them, what each page offers to touch.
    QFile controls(out.filePath(PreviewRunner::CONTROLS));
    QVERIFY(controls.open(QIODevice::ReadOnly));
    // Text that is not valid JSON results in an empty object, which the count of pages below would
    // catch.
    const QJsonObject pages = QJsonDocument::fromJson(controls.readAll()).object();
    QCOMPARE(pages.keys().size(), expected.size());
    QVERIFY(!pages.value("home").toObject().value("controls").toArray().isEmpty());
    // The runner leaves the shell on the last page it visited.
    QCOMPARE(m_shell->container()->currentPage()->pageName(), QStringLiteral("songLyrics"));
}

void ShellTest::previewFailsWithoutContent()
{
    start(QStringLiteral("x86_64"));
    QTemporaryDir out;
    PreviewRunner runner(m_shell, m_stage.get(), out.path(), 50);
    QSignalSpy finished(&runner, &PreviewRunner::finished);
    // The shell never starts, so "contentLoaded" never comes.
    runner.start();
    // The runner has to give up by itself within the macro's default wait of five seconds.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
    // A failed run leaves no pictures and no reports behind.
    QVERIFY(QDir(out.path()).isEmpty());
}

// Written out in place of a Qt Test main macro because prepareOffscreen() has to run before the
// QApplication exists, which picks its platform plugin while it is constructed.
int main(int argc, char *argv[])
{
    TestSupport::prepareOffscreen();
    QApplication app(argc, argv);
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
