/*
 * Drives the page container through a real controller and checks which pages get built, how they
 * move in and out, and what the history and the events say afterwards. A test begins with start(),
 * which makes up a small set of modules, or with loadSampleArtist(), then navigates with go() and
 * back(). Animations advance when the test moves the driver, so a transition can be stopped
 * halfway and measured. The listeners set up in start() collect page changes, go-back events and
 * opened links in lists that cleanup() empties.
 */
#include "ModuleFixture.h"
#include "TestSupport.h"
#include "ViewSearch.h"

#include "controller/WindowController.h"
#include "display/PageContainer.h"
#include "display/PagePreparation.h"
#include "events/GoBackEvent.h"
#include "events/PageChangeEvent.h"
#include "events/PhotoWindowEvent.h"
#include "events/TransitionEvent.h"
#include "pages/abstract/BasePage.h"
#include "platform/Bitmap.h"
#include "platform/BitmapSource.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace {

// Makes entries with consecutive ids, so albums(2) holds 7200 and 7201; a count of 0 gives an
// empty list.
QJsonArray albums(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject {{QStringLiteral("service"), QStringLiteral("flickr")},
                                 {QStringLiteral("id"), QString::number(7200 + i)}});
    return list;
}

} // namespace

class ContainerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The size is set through a static call before any page is built, and holds for all the tests.
    void initTestCase() { ResizeUtil::setScreenSize({480, 800}); }
    void cleanup();

    void buildsEveryPage();
    void pagesBuiltLaterLookTheSame();
    void firstVisitComesInPrepared();
    void photosRedirect_data();
    void photosRedirect();
    void linkPages_data();
    void linkPages();
    void directionsByDepth();
    void goBack_data();
    void goBack();

private:
    // albumCount < 0: the photos module has no photoAlbums list.
    void start(int albumCount, const QJsonObject &store = {}, bool overflowingBar = false);
    // The shipped sample artist's modules, loaded; its content not yet.
    void loadSampleArtist();
    void go(const QString &page, quint32 id = 0);
    void back();

    // Members are destroyed in reverse order, so the windows and the container go before the model
    // and the controller whose plain pointers they were given, and the driver goes last. Keep this
    // order in step with cleanup().
    std::unique_ptr<ManualAnimationDriver> m_driver;
    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<PageContainer> m_container;
    std::unique_ptr<WindowController> m_windows;
    // Copies of the events, so an earlier entry keeps the history as it was at that moment.
    QList<PageChangeEvent> m_changes;
    // One text for each go-back event, the page and its id, such as music:0.
    QStringList m_goBacks;
    QStringList m_opened;
};

// Builds the objects in the order they depend on each other: fixture, controller, model, driver,
// container, windows. The driver is there before the container, so that no page animation begins
// without it.
void ContainerTest::start(int albumCount, const QJsonObject &store, bool overflowingBar)
{
    const QJsonArray fiveTabs {QStringLiteral("QXHome"), QStringLiteral("QXMusic"),
                               QStringLiteral("QXPhotos"), QStringLiteral("QXStore"),
                               QStringLiteral("QXShows")};
    // Seven entries are more than the bar shows. Home, music, shows and videos keep a tab of their
    // own; photos, fifth here, moves under More.
    const QJsonArray sevenTabs {QStringLiteral("QXHome"),     QStringLiteral("QXMusic"),
                                QStringLiteral("QXShows"),    QStringLiteral("QXVideos"),
                                QStringLiteral("QXPhotos"),   QStringLiteral("QXSites"),
                                QStringLiteral("QXBiography")};
    QJsonObject photos;
    // A negative count leaves the key out, which is a different case from an empty list.
    if (albumCount >= 0)
        photos.insert(QStringLiteral("photoAlbums"), albums(albumCount));
    QMap<QString, QJsonObject> modules {
        {QStringLiteral("QXApp"),
         {{QStringLiteral("identifier"), 42},
          {QStringLiteral("backgroundColor"), QStringLiteral("(0,0,0,1)")},
          {QStringLiteral("tabBarButtons"), overflowingBar ? sevenTabs : fiveTabs}}},
        {QStringLiteral("QXPhotos"), photos},
        {QStringLiteral("QXMusic"), QJsonObject {}},
    };
    // An empty object means that the module does not exist at all, not that it exists without
    // content.
    if (!store.isEmpty())
        modules.insert(QStringLiteral("QXStore"), store);
    m_fixture = std::make_unique<ModuleFixture>(modules);
    m_controller = std::make_unique<Controller>();
    // Records the address instead of starting a browser, and reports success to the controller.
    m_controller->setUrlOpener([this](const QUrl &url) {
        m_opened.append(url.toString());
        return true;
    });
    m_model = m_fixture->load(m_controller.get());
    m_driver = std::make_unique<ManualAnimationDriver>();
    m_container = std::make_unique<PageContainer>(m_model.get(), m_controller.get());
    m_windows = std::make_unique<WindowController>(m_controller.get(), QStringLiteral("v.test"));
    // Listening begins once the container stands, so the lists hold what navigation causes from
    // here on.
    m_controller->listen<PageChangeEvent>(PageChangeEvent::PAGE_CHANGE, this,
                                          [this](PageChangeEvent &e) { m_changes.append(e); });
    m_controller->listen<GoBackEvent>(GoBackEvent::GOBACK, this, [this](GoBackEvent &goBack) {
        QVERIFY(goBack.isBack);
        m_goBacks.append(goBack.page + u':' + QString::number(goBack.id));
    });
}

void ContainerTest::loadSampleArtist()
{
    m_fixture = std::make_unique<ModuleFixture>();
    Settings settings = m_fixture->settings();
    settings.installDir = QStringLiteral(VELMORA_SOURCE_DIR);
    m_controller = std::make_unique<Controller>();
    m_model = std::make_unique<Model>(settings, m_controller.get());
    // The load is handed over as a callback, so that the wait can be in place before the event
    // comes. No driver or container is made here; the tests that use the sample create what they
    // need.
    ModuleFixture::waitFor(m_controller.get(), Model::DATA_LOADED, [&] { m_model->loadData(); });
}

// Qt Test calls this after each test and each data row, so a row never sees the pages or events of
// the one before.
void ContainerTest::cleanup()
{
    m_windows.reset();
    m_container.reset();
    m_model.reset();
    m_controller.reset();
    m_fixture.reset();
    m_driver.reset();
    m_changes.clear();
    m_goBacks.clear();
    m_opened.clear();
}

// Moves the animations on by 700, the same length that directionsByDepth() covers in steps of 300
// and 400. When this returns, the transition is over and the next request can be taken.
void ContainerTest::go(const QString &page, quint32 id)
{
    m_controller->gotoPage(page, id);
    m_driver->run(700);
}

void ContainerTest::back()
{
    QVERIFY(m_controller->back());
    m_driver->run(700);
}

void ContainerTest::buildsEveryPage()
{
    start(3);
    // Only the page the first frame shows is built at once.
    QCOMPARE(m_container->numChildren(), 1);
    QVERIFY(m_container->isBuilt(QStringLiteral("home")));
    QVERIFY(!m_container->isBuilt(QStringLiteral("biography")));
    QVERIFY(!m_container->isBuilt(QStringLiteral("photoAlbum"), 1));
    QCOMPARE(m_container->currentPage()->pageName(), QStringLiteral("home"));
    QVERIFY(m_container->pageHistory().isEmpty());
    // A first visit builds its page at once and shows it once it is prepared; pages built out
    // of order still stack in the order of the table.
    m_controller->gotoPage(QStringLiteral("biography"));
    QVERIFY(m_container->isBuilt(QStringLiteral("biography")));
    // The new page is the current one from the moment of the request, although it may still be
    // hidden. The lock holds until its transition has ended.
    QCOMPARE(m_container->currentPage()->pageName(), QStringLiteral("biography"));
    QVERIFY(m_controller->isLocked());
    m_driver->run(800);
    QVERIFY(m_container->currentPage()->isVisible());
    QVERIFY(!m_controller->isLocked());
    go(QStringLiteral("photoAlbum"), 1);
    QCOMPARE(m_container->numChildren(), 3);
    const QStringList expected {"home",           "more",         "photos",       "photoPreview",
                                "music",          "songDetails",  "songLyrics",   "sites",
                                "shows",          "showDetails",  "videos",       "officialVideos",
                                "fanVideos",      "taggedVideos", "videoDetails", "twitter",
                                "twitterDetails", "biography",    "photoAlbum",   "photoAlbum",
                                "photoAlbum"};
    QStringList names;
    // Three pages were built before this call, and the container has all 21 children after it:
    // asking for the list builds what is still to be built. The three photoAlbum entries at the
    // end match start(3).
    for (BasePage *page : m_container->pages())
        names.append(page->pageName());
    QCOMPARE(names, expected);
    QCOMPARE(m_container->numChildren(), expected.size());
    QList<View *> stacked;
    for (BasePage *page : m_container->pages())
        stacked.append(page);
    QCOMPARE(m_container->children(), stacked);
    for (quint32 i = 0; i < 3; ++i)
        QCOMPARE(m_container->page(QStringLiteral("photoAlbum"), i)->pageID(), i);
    // Ids count from 0, so three albums end at 2. The store has no page of its own; linkPages()
    // shows that it opens a link.
    QVERIFY(!m_container->page(QStringLiteral("photoAlbum"), 3));
    QVERIFY(!m_container->page(QStringLiteral("store")));

    BasePage *shown = m_container->currentPage();
    QCOMPARE(shown->pageName(), QStringLiteral("photoAlbum"));
    for (BasePage *page : m_container->pages())
        QCOMPARE(page->isVisible(), page == shown);
    // The two pages left behind, home and biography; the page being shown is not part of its own
    // history.
    QCOMPARE(m_container->pageHistory().size(), 2);
}

// The sample artist's pages, built before its content loaded and after it, draw alike.
void ContainerTest::pagesBuiltLaterLookTheSame()
{
    loadSampleArtist();
    // Both containers share one model. This one builds its pages before the content arrives and
    // has to take it in afterwards, while the other finds it there from the start.
    PageContainer early(m_model.get(), m_controller.get());
    early.buildAll();
    ModuleFixture::waitFor(m_controller.get(), Model::CONTENT_LOADED,
                           [&] { m_model->loadContent(); });
    PageContainer late(m_model.get(), m_controller.get());
    late.buildAll();
    bool read = false;
    QObject waiting;
    // The callback may come later than this call, so the event loop is kept running until it has
    // set the flag.
    m_model->whenContentLoaded(&waiting, [&read] { read = true; });
    QTRY_VERIFY(read);

    const QList<BasePage *> before = early.pages();
    const QList<BasePage *> after = late.pages();
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // A container shows one page at a time, so the others have to be made visible before they
        // can be captured.
        before[i]->setVisible(true);
        after[i]->setVisible(true);
        const QImage drawn = Bitmap::capture(before[i]);
        QVERIFY2(Bitmap::capture(after[i]) == drawn, qPrintable(before[i]->pageName()));
    }
}

// A page seen for the first time comes in with its pictures read and decoded: its first frame
// decodes nothing. Navigation waits meanwhile, and the transition starts once.
void ContainerTest::firstVisitComesInPrepared()
{
    loadSampleArtist();
    m_driver = std::make_unique<ManualAnimationDriver>();
    m_container = std::make_unique<PageContainer>(m_model.get(), m_controller.get());
    ModuleFixture::waitFor(m_controller.get(), Model::CONTENT_LOADED,
                           [&] { m_model->loadContent(); });
    int starts = 0;
    m_controller->listen(TransitionEvent::PAGE_START, this, [&starts](Event &) { ++starts; });

    m_controller->gotoPage(QStringLiteral("music"));
    BasePage *music = m_container->currentPage();
    QCOMPARE(music->pageName(), QStringLiteral("music"));
    QVERIFY(!music->isVisible());
    QVERIFY(m_controller->isLocked());
    // The start is announced with the request, while the page is still hidden. The same count at
    // the end proves that finishing the preparation does not announce it again.
    QCOMPARE(starts, 1);
    // The pictures the page draws, as it comes in: rows culled off the screen are drawn later.
    const auto drawn = [music](View *view) {
        for (; view != music; view = view->parentView()) {
            if (!view->isShownInParent() || view->isCulled())
                return false;
        }
        return true;
    };
    int fromBytes = 0;
    int undecoded = 0;
    // The signal is handled directly, at the moment the page is shown and before a frame is
    // painted. A picture still undecoded here would have to be decoded during that first frame.
    connect(music, &QGraphicsObject::visibleChanged, this, [&] {
        for (Bitmap *picture : viewsOf<Bitmap>(music)) {
            if (!picture->source() || !drawn(picture))
                continue;
            ++fromBytes;
            undecoded += picture->source()->isDecoded() ? 0 : 1;
        }
    });
    // Frames as the screen paces them, so that the workers have the time between them.
    for (int frame = 0; frame < PagePreparation::MAX_FRAMES + 2 && !music->isVisible(); ++frame) {
        QTest::qWait(30);
        m_driver->step(16);
    }
    QVERIFY(music->isVisible());
    // Without pictures to count, the check for undecoded ones would pass without having tested
    // anything.
    QVERIFY(fromBytes > 1);
    QCOMPARE(undecoded, 0);

    m_driver->run(700);
    QVERIFY(!m_controller->isLocked());
    QCOMPARE(starts, 1);
}

// The redirect applies to exactly one album: a list with a single entry would be a needless stop,
// while none or two keep the photos page.
void ContainerTest::photosRedirect_data()
{
    QTest::addColumn<int>("albumCount");
    QTest::addColumn<QString>("shown");
    QTest::addRow("no album list") << -1 << "photos";
    QTest::addRow("empty album list") << 0 << "photos";
    QTest::addRow("one album") << 1 << "photoAlbum";
    QTest::addRow("two albums") << 2 << "photos";
}

void ContainerTest::photosRedirect()
{
    QFETCH(int, albumCount);
    QFETCH(QString, shown);
    start(albumCount);
    go(QStringLiteral("photos"));
    QCOMPARE(m_container->currentPage()->pageName(), shown);
    QCOMPARE(m_container->currentPage()->pageID(), 0u);
    // The controller's own request names what was shown, so its history will too.
    QCOMPARE(m_controller->currentRequest().page, shown);
    // Asking for the photos again while they are shown is no new request.
    m_controller->gotoPage(QStringLiteral("photos"));
    QCOMPARE(m_controller->history().size(), 1);
    QCOMPARE(m_container->currentPage()->pageName(), shown);
    go(QStringLiteral("music"));
    // The newest entry comes first, so after leaving for music this is the page that was shown
    // before it.
    QCOMPARE(m_controller->history().first()->page, shown);
}

void ContainerTest::linkPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QJsonObject>("store");
    QTest::addColumn<QStringList>("opened");
    const QString url = QStringLiteral("https://shop.example/nova");
    QTest::addRow("store link") << "store" << QJsonObject {{QStringLiteral("link"), url}}
                                << QStringList {url, url};
    QTest::addRow("empty store link")
        << "store" << QJsonObject {{QStringLiteral("link"), ""}} << QStringList {};
    QTest::addRow("browser without module") << "browser" << QJsonObject {} << QStringList {};
}

// A link page is asked for while music is shown, and the request is withdrawn: no transition, no
// lock, no change event, no new history entry. Asking twice checks that the second request opens
// the link again and is not taken for a page already shown, hence two addresses in the first row.
void ContainerTest::linkPages()
{
    QFETCH(QString, page);
    QFETCH(QJsonObject, store);
    QFETCH(QStringList, opened);
    start(2, store);
    go(QStringLiteral("music"));
    BasePage *music = m_container->currentPage();
    const int changes = m_changes.size();

    for (int i = 0; i < 2; ++i) {
        m_controller->gotoPage(page);
        QVERIFY(!m_controller->isLocked());
        QCOMPARE(m_container->currentPage(), music);
        QCOMPARE(m_controller->history().size(), 1);
        QCOMPARE(m_controller->currentRequest().page, QStringLiteral("music"));
    }
    QCOMPARE(m_opened, opened);
    QCOMPARE(m_changes.size(), changes);
    QVERIFY(music->isVisible());
    // Withdrawn requests leave nothing to go back through.
    back();
    QCOMPARE(m_container->currentPage()->pageName(), QStringLiteral("home"));
}

void ContainerTest::directionsByDepth()
{
    start(2);
    BasePage *home = m_container->page(QStringLiteral("home"));
    BasePage *music = m_container->page(QStringLiteral("music"));
    BasePage *song = m_container->page(QStringLiteral("songDetails"));

    // Two tab pages: cross-fade.
    m_controller->gotoPage(QStringLiteral("music"));
    QCOMPARE(music->x(), 0.0);
    QCOMPARE(music->alpha(), 0.0);
    // 300 of 700 is the middle of the transition, where both pages have moved or faded part of the
    // way.
    m_driver->run(300);
    QVERIFY(home->alpha() < 1 && home->x() == 0);
    m_driver->run(400);

    // Deeper: in from the right while the old page leaves to the left.
    m_controller->gotoPage(QStringLiteral("songDetails"));
    QCOMPARE(song->x(), BasePage::currentWidth());
    m_driver->run(300);
    QVERIFY(music->x() < 0);
    m_driver->run(400);
    QCOMPARE(song->x(), 0.0);
    QVERIFY(!music->isVisible());

    // Back out to the right.
    QVERIFY(m_controller->back());
    // The mirror image of the step before: music waits one page width to the left while the song
    // leaves to the right.
    QCOMPARE(music->x(), -BasePage::currentWidth());
    m_driver->run(300);
    QVERIFY(song->x() > 0);
    m_driver->run(400);
    QVERIFY(!song->isVisible());
    QCOMPARE(m_container->currentPage(), music);

    QCOMPARE(m_changes.size(), 3);
    const PageChangeEvent &last = m_changes.last();
    QCOMPARE(last.currentPage, music);
    QCOMPARE(last.lastPage, song);
    // Going back takes music out of the history and does not put the song in, so home alone is
    // left.
    QCOMPARE(last.history, QList<BasePage *> {home});
    // The second event is the visit to the song page. Its history begins with the page just left
    // and ends with the oldest.
    QCOMPARE(m_changes.at(1).history, (QList<BasePage *> {music, home}));
    QCOMPARE(m_container->pageHistory(), QList<BasePage *> {home});
}

// The announced page is the tab to mark, which need not be the page shown next. After music,
// songDetails and songLyrics, back() returns to songDetails; that page has no tab, so the history
// is searched further and music is announced. A step may carry an id after a colon, and
// photoWindow stands for an event instead of a page.
void ContainerTest::goBack_data()
{
    QTest::addColumn<int>("albumCount");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("overflowingBar");
    QTest::addRow("back to home") << 2 << QStringList {"music"} << "home:0" << false;
    QTest::addRow("back to a tab")
        << 2 << QStringList {"music", "songDetails"} << "music:0" << false;
    QTest::addRow("back to a page without tab")
        << 2 << QStringList {"music", "songDetails", "songLyrics"} << "music:0" << false;
    QTest::addRow("album reached from the album list")
        << 2 << QStringList {"photos", "photoAlbum:1", "photoWindow"} << "photos:0" << false;
    // With one album the photos step ends on photoAlbum, yet the tab to mark is still photos.
    QTest::addRow("album request counts as photos")
        << 1 << QStringList {"photos", "photoWindow", "videoDetails"} << "photos:0" << false;
    QTest::addRow("preview of the only album")
        << 1 << QStringList {"photos", "photoWindow"} << "home:0" << false;
    QTest::addRow("only album reached from a tab")
        << 1 << QStringList {"music", "photos", "photoWindow"} << "music:0" << false;
    QTest::addRow("no tab in the history")
        << 2 << QStringList {"songDetails", "songLyrics", "videoDetails"} << "home:0" << false;
    // With more than five entries, the pages past the fourth are reached through More.
    QTest::addRow("back to the More page")
        << 2 << QStringList {"more", "sites"} << "more:0" << true;
    QTest::addRow("back to a page under More")
        << 2 << QStringList {"more", "sites", "songDetails"} << "more:0" << true;
    QTest::addRow("walk finds a page under More")
        << 2 << QStringList {"more", "biography", "songDetails", "songLyrics"} << "more:0" << true;
    // Photos is fifth of seven entries here and so belongs to More. In the next row shows is fifth
    // of five and keeps its tab.
    QTest::addRow("fifth entry of an overflowing bar")
        << 2 << QStringList {"more", "photos", "songDetails"} << "more:0" << true;
    QTest::addRow("fifth entry of a full bar")
        << 2 << QStringList {"shows", "songDetails"} << "shows:0" << false;
    QTest::addRow("own tab of an overflowing bar")
        << 2 << QStringList {"videos", "videoDetails"} << "videos:0" << true;
}

void ContainerTest::goBack()
{
    QFETCH(int, albumCount);
    QFETCH(QStringList, path);
    QFETCH(QString, announced);
    QFETCH(bool, overflowingBar);
    start(albumCount, {}, overflowingBar);
    for (const QString &step : path) {
        if (step == QLatin1String("photoWindow")) {
            PhotoWindowEvent event(PhotoWindowEvent::SHOW, 0, 0);
            m_controller->dispatchEvent(event);
            m_driver->run(700);
            continue;
        }
        const QStringList parts = step.split(u':');
        // A step without a colon has no second part; value() then gives an empty string, which
        // converts to id 0. So photoAlbum:1 opens the second album and music opens music with id
        // 0.
        go(parts.first(), parts.value(1).toUInt());
    }
    // Going forward must not announce anything, so the single entry below comes from back().
    QVERIFY(m_goBacks.isEmpty());
    back();
    QCOMPARE(m_goBacks, QStringList {announced});
}

// Written out instead of using a Qt Test macro because the preparation has to run before
// QApplication is constructed, when the platform plugin is chosen.
int main(int argc, char *argv[])
{
    TestSupport::prepareOffscreen();
    QApplication app(argc, argv);
    ContainerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_container.moc"
