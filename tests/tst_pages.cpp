/*
 * Checks how pages get their depth, size, title, background and transitions, and how one loading
 * screen is shared between pages that fetch data. Before each test, init() writes a small module
 * configuration and loads a Model from it; the tests build pages on that model and its Controller.
 * Animation time is driven by hand through ManualAnimationDriver, so a test can stop halfway
 * through a slide or fade and look at the state there. The pages live on a test's stack and are
 * gone before cleanup() drops model, controller and fixture.
 */
#include "ModuleFixture.h"
#include "TestSupport.h"
#include "ViewSearch.h"

#include "display/PageLoadingScreen.h"
#include "events/TransitionEvent.h"
#include "model/PageMetadata.h"
#include "pages/abstract/BasePage.h"
#include "platform/Bitmap.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/Spinner.h"
#include "utils/DynamicImage.h"
#include "utils/ResizeUtil.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

// A page whose data comes from the network; counts its loads.
class RemotePage : public BasePage
{
public:
    RemotePage(Model *model, Controller *controller, const QString &name)
        : BasePage(model, controller, name)
    {
        setRemote(true);
    }
    void load(const QVariant &params) override
    {
        // Only records the call and leaves loaded() to the test, so the page stays in its loading
        // state for as long as a test wants.
        ++loads;
        lastParams = params;
    }
    int loads = 0;
    QVariant lastParams;
};

// The tab list feeds the page depths, and the two colours return as checks: the background in a
// captured pixel, subTextColor as 0xC8C8C8 (200 is 0xC8) on the loading label.
QJsonObject appModule(const QJsonArray &tabs = {})
{
    return {{QStringLiteral("name"), QStringLiteral("Nova")},
            {QStringLiteral("identifier"), 42},
            {QStringLiteral("backgroundColor"), QStringLiteral("(10,20,30,1)")},
            {QStringLiteral("subTextColor"), QStringLiteral("(200,200,200,1)")},
            {QStringLiteral("tabBarButtons"), tabs}};
}

} // namespace

class PagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ResizeUtil::setScreenSize({480, 800}); }
    void init();
    void cleanup();

    void levels_data();
    void levels();
    void metrics();
    void backgroundAndTitle();
    void transitions_data();
    void transitions();
    void remoteLoading();
    void loadingScreenMovesBetweenPages();
    void loadingScreenLayoutAndSpinner();

private:
    // Declared in build order: the model is loaded from the fixture with the controller's pointer,
    // so it has to go first and the fixture last.
    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Model> m_model;
};

void PagesTest::init()
{
    // QXShows is present but empty and songDetails has no module at all, so both show titles made
    // from the page name, such as Song Details.
    m_fixture = std::make_unique<ModuleFixture>(QMap<QString, QJsonObject> {
        {QStringLiteral("QXApp"), appModule({QStringLiteral("QXHome"), QStringLiteral("QXMusic")})},
        {QStringLiteral("QXMusic"),
         {{QStringLiteral("navigationBarTitle"), QStringLiteral("Songs")},
          {QStringLiteral("backgroundImageURL"),
           QStringLiteral("qxconfig:///QXMusic-backgroundImage.png")}}},
        {QStringLiteral("QXShows"), QJsonObject {}},
    });
    // 320 x 200 at the scale of 1.5 becomes 480 x 300, which fills the width and leaves space
    // above and below.
    m_fixture->writeImage(QStringLiteral("QXMusic-backgroundImage.png"), QSize(320, 200));
    m_controller = std::make_unique<Controller>();
    m_model = m_fixture->load(m_controller.get());
}

void PagesTest::cleanup()
{
    m_model.reset();
    m_controller.reset();
    m_fixture.reset();
}

void PagesTest::levels_data()
{
    QTest::addColumn<QVariantList>("tabs");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("level");

    const QVariantList five {QStringLiteral("home"), QStringLiteral("music"),
                             QStringLiteral("shows"), QStringLiteral("photos"),
                             QStringLiteral("videos")};
    QVariantList six = five;
    six.append(QStringLiteral("twitter"));
    QVariantList blankSecond = six;
    // Music moves to index 4 behind a null at index 1. If blanks were skipped, it would count as
    // position 3 and get level 0 instead of 2.
    blankSecond[1] = QVariant::fromValue(nullptr);
    blankSecond[4] = QStringLiteral("music");

    // With five tabs even the last one gets level 0. With six, position 3 still has 0, while
    // positions 4 and 5 keep the default of their page, here 2.
    QTest::addRow("five tabs, last") << five << "videos" << 0;
    QTest::addRow("five tabs, first") << five << "home" << 0;
    QTest::addRow("six tabs, position 3") << six << "photos" << 0;
    QTest::addRow("six tabs, position 4 keeps default") << six << "videos" << 2;
    QTest::addRow("six tabs, position 5 keeps default") << six << "twitter" << 2;
    QTest::addRow("blank places count") << blankSecond << "music" << 2;
    QTest::addRow("not a tab") << five << "songDetails" << 3;
    QTest::addRow("more page") << six << "more" << 1;
    QTest::addRow("no tab list") << QVariantList {} << "videoDetails" << 5;
}

void PagesTest::levels()
{
    QFETCH(QVariantList, tabs);
    QFETCH(QString, page);
    QFETCH(int, level);
    const PageMetadata metadata(page, tabs);
    QCOMPARE(metadata.level, level);
    QCOMPARE(metadata.name, page);
}

void PagesTest::metrics()
{
    // 800 - 52/480*800 - 41/480*800 - 25/360*480
    QCOMPARE(BasePage::currentWidth(), 480.0);
    // 86.67, 68.33 and 33.33 come off the 800, leaving about 611.67; thirds have no exact binary
    // form, hence the fuzzy comparison.
    QVERIFY(qFuzzyCompare(BasePage::currentHeight(), 800.0 - 260.0 / 3 - 205.0 / 3 - 100.0 / 3));
    QVERIFY(qFuzzyCompare(BasePage::designScale(), 1.5));
}

void PagesTest::backgroundAndTitle()
{
    BasePage music(m_model.get(), m_controller.get(), QStringLiteral("music"));
    BasePage shows(m_model.get(), m_controller.get(), QStringLiteral("shows"));
    BasePage song(m_model.get(), m_controller.get(), QStringLiteral("songDetails"));
    QVERIFY(!music.isVisible());

    QCOMPARE(music.title(), QStringLiteral("Songs"));
    QCOMPARE(music.depth(), 0); // a tab of a two-tab bar
    QCOMPARE(shows.title(), QStringLiteral("Shows"));
    QCOMPARE(shows.depth(), 2);
    QCOMPARE(song.title(), QStringLiteral("Song Details"));

    // Colour only, for pages without a background picture.
    for (BasePage *page : {&shows, &song}) {
        QCOMPARE(viewsOf<DynamicImage>(page).size(), 0);
        QCOMPARE(page->width(), BasePage::currentWidth());
        QVERIFY(qFuzzyCompare(page->height(), BasePage::currentHeight()));
    }

    auto images = viewsOf<DynamicImage>(&music);
    QCOMPARE(images.size(), 1);
    DynamicImage *image = images.first();
    // The image view exists from construction, but its picture arrives only after the content
    // load, so its scale and place are read once isLoaded() holds.
    ModuleFixture::waitFor(m_controller.get(), Model::CONTENT_LOADED,
                           [&] { m_model->loadContent(); });
    QTRY_VERIFY(image->isLoaded());
    QCOMPARE(image->scaleX(), 1.5);
    QCOMPARE(image->height(), 300.0);
    QCOMPARE(image->x(), 0.0);
    QVERIFY(qFuzzyCompare(image->y(), (BasePage::currentHeight() - 300) / 2));

    const QImage shot = Bitmap::capture(&shows);
    // The configuration says (10,20,30,1), and the pixel has red 30 and blue 10: the first
    // component ends up as blue.
    QCOMPARE(shot.pixelColor(10, 10), QColor(30, 20, 10));
}

void PagesTest::transitions_data()
{
    QTest::addColumn<int>("dir");
    QTest::addRow("deeper, from the right") << BasePage::TRANSITION_LEFT;
    QTest::addRow("shallower, from the left") << BasePage::TRANSITION_RIGHT;
    QTest::addRow("same depth, fade") << BasePage::TRANSITION_FADE;
}

void PagesTest::transitions()
{
    QFETCH(int, dir);
    ManualAnimationDriver driver;
    BasePage oldPage(m_model.get(), m_controller.get(), QStringLiteral("music"));
    BasePage newPage(m_model.get(), m_controller.get(), QStringLiteral("songDetails"));
    oldPage.setVisible(true);
    // Texts are drawn from pictures of themselves only while their page moves; one its owner
    // keeps cached stays so.
    auto *moving = new TextField(&newPage);
    moving->setText(QStringLiteral("Moving"));
    auto *kept = new TextField(&oldPage);
    kept->setText(QStringLiteral("Kept"));
    kept->setCacheStatic(true);
    int starts = 0;
    int ends = 0;
    QObject counting;
    m_controller->listen(TransitionEvent::PAGE_START, &counting, [&](Event &) { ++starts; });
    m_controller->listen(TransitionEvent::PAGE_END, &counting, [&](Event &) { ++ends; });

    oldPage.hide(dir);
    newPage.show(dir);
    QVERIFY(newPage.isVisible());
    // hide() and show() together announce one start, and the lock is already set when they return,
    // before animation time passes.
    QCOMPARE(starts, 1);
    QVERIFY(m_controller->isLocked());
    // dir is switch and sign in one: zero means a fade, and a slide starts the new page at 480 *
    // dir, so 1 enters from x 480 and -1 from x -480.
    if (dir)
        QCOMPARE(newPage.x(), BasePage::currentWidth() * dir);
    else
        QCOMPARE(newPage.alpha(), 0.0);

    // 300 ms is part of the way: the range checks below fail if a page has not moved yet or has
    // already arrived.
    driver.run(300);
    QCOMPARE(moving->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    if (dir) {
        // Both move the same way: the old page leaves on the side opposite the new one's entry.
        QVERIFY(newPage.x() * dir > 0 && newPage.x() * dir < BasePage::currentWidth());
        QVERIFY(oldPage.x() * dir < 0 && oldPage.x() * dir > -BasePage::currentWidth());
    } else {
        QVERIFY(newPage.alpha() > 0 && newPage.alpha() < 1);
        QVERIFY(oldPage.alpha() > 0 && oldPage.alpha() < 1);
    }
    // Navigation waits for the transition.
    m_controller->gotoPage(QStringLiteral("shows"));
    // The request is dropped, not queued: history stays empty, and starts is still 1 after the
    // transition has ended.
    QVERIFY(m_controller->history().isEmpty());
    QVERIFY(!m_controller->back());
    QCOMPARE(ends, 0);

    driver.run(400);
    QCOMPARE(ends, 1);
    QCOMPARE(starts, 1);
    QVERIFY(!m_controller->isLocked());
    QCOMPARE(moving->cacheMode(), QGraphicsItem::NoCache);
    QCOMPARE(kept->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    QCOMPARE(newPage.x(), 0.0);
    QCOMPARE(newPage.alpha(), 1.0);
    // Hidden, yet put back to x 0 and alpha 1; otherwise a later show without a slide would find
    // it off screen or transparent.
    QVERIFY(!oldPage.isVisible());
    QCOMPARE(oldPage.x(), 0.0);
    QCOMPARE(oldPage.alpha(), 1.0);
}

void PagesTest::remoteLoading()
{
    ManualAnimationDriver driver;
    BasePage local(m_model.get(), m_controller.get(), QStringLiteral("music"));
    RemotePage page(m_model.get(), m_controller.get(), QStringLiteral("photos"));
    PageLoadingScreen *screen = BasePage::loadingScreen();
    QVERIFY(screen);

    local.inject(QStringLiteral("ignored"));
    QVERIFY(screen->parentView() != &local);

    page.inject(QStringLiteral("first"));
    QCOMPARE(screen->parentView(), &page);
    QCOMPARE(page.childIndex(screen), page.numChildren() - 1);
    QVERIFY(page.isLoading());
    QCOMPARE(page.loads, 1);
    QCOMPARE(page.lastParams, QVariant(QStringLiteral("first")));

    page.inject(QStringLiteral("again"));
    QCOMPARE(page.loads, 1);

    QSignalSpy loadedSpy(&page, &BasePage::dataLoaded);
    // The loaded state and the signal come at once, while the screen is still fading: at 250 ms it
    // is partly transparent, at 550 ms gone from the page. Its alpha returns to 1 for the next
    // page that takes it.
    page.loaded();
    QCOMPARE(loadedSpy.size(), 1);
    QVERIFY(page.isLoaded() && !page.isLoading());
    driver.run(250);
    QCOMPARE(screen->parentView(), &page);
    QVERIFY(screen->alpha() < 1);
    driver.run(300);
    QVERIFY(screen->parentView() != &page);
    QCOMPARE(screen->alpha(), 1.0);

    page.inject(QStringLiteral("later"));
    QVERIFY(screen->parentView() != &page);
    QCOMPARE(page.loads, 1);
}

void PagesTest::loadingScreenMovesBetweenPages()
{
    ManualAnimationDriver driver;
    RemotePage first(m_model.get(), m_controller.get(), QStringLiteral("photos"));
    RemotePage second(m_model.get(), m_controller.get(), QStringLiteral("videos"));
    PageLoadingScreen *screen = BasePage::loadingScreen();

    first.inject({});
    second.inject({});
    QCOMPARE(screen->parentView(), &second);
    // The screen has moved on to second, so first finishing must not fade or remove it.
    first.loaded();
    driver.run(600);
    QCOMPARE(screen->parentView(), &second);
    QCOMPARE(screen->alpha(), 1.0);

    // Taken over while fading out: it must arrive fully opaque and stay.
    second.loaded();
    driver.run(200);
    RemotePage third(m_model.get(), m_controller.get(), QStringLiteral("twitterDetails"));
    // A fade left running from second would take the screen off third within the 600 ms run below.
    third.inject({});
    QCOMPARE(screen->parentView(), &third);
    QCOMPARE(screen->alpha(), 1.0);
    driver.run(600);
    QCOMPARE(screen->parentView(), &third);
    QCOMPARE(screen->alpha(), 1.0);
}

void PagesTest::loadingScreenLayoutAndSpinner()
{
    ManualAnimationDriver driver;
    Stage stage({480, 800});
    RemotePage page(m_model.get(), m_controller.get(), QStringLiteral("photos"));
    stage.root()->addChild(&page);
    PageLoadingScreen *screen = BasePage::loadingScreen();
    auto *label = qobject_cast<TextField *>(screen->label());
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Loading..."));
    QCOMPARE(label->color(), 0xC8C8C8u);
    QVERIFY(qFuzzyCompare(label->x() + label->width() / 2, 240.0));
    QCOMPARE(label->y(), 180.0);
    Spinner *spinner = screen->spinner();
    QVERIFY(qFuzzyCompare(spinner->x() + spinner->width() / 2 + 3, label->x()));
    QCOMPARE(spinner->y(), 187.0);

    const qreal still = spinner->rotation();
    driver.run(160);
    QCOMPARE(spinner->rotation(), still);
    page.inject({});
    driver.run(160);
    const qreal turned = spinner->rotation();
    QVERIFY(turned < still);
    // The rotation goes down in whole steps of ten degrees: a difference of -40 leaves no
    // remainder, -45 would leave -5.
    QCOMPARE(std::fmod(turned - still, 10.0), 0.0);
    page.loaded();
    driver.run(600);
    const qreal stopped = spinner->rotation();
    driver.run(160);
    QCOMPARE(spinner->rotation(), stopped);
    // The page belongs to this function, not to the stage, so it is taken out before either is
    // destroyed.
    stage.root()->removeChild(&page);
}

int main(int argc, char *argv[])
{
    // Has to run before QApplication is built, since Qt picks its platform plugin in that
    // constructor; QTEST_MAIN leaves no place for it.
    TestSupport::prepareOffscreen();
    QApplication app(argc, argv);
    PagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pages.moc"
