/*
 * Takes a picture of one page after another, driven by timers and signals on the event loop. When
 * the shell is ready, the steps are planned and the home page is captured; nextStep() then
 * requests a page, poll() waits for it, capture() saves it and nextStep() follows again. Findings
 * and control lists build up along the way and are written once no steps are left. m_done closes
 * the run on success or failure, so work still queued does nothing and finished() goes out at most
 * once.
 */
#include "app/PreviewRunner.h"

#include "app/ControlsReport.h"
#include "app/LayoutProbe.h"
#include "app/Velmora.h"
#include "controller/Controller.h"
#include "display/BottomTabBar.h"
#include "display/PageContainer.h"
#include "display/TopTitleBar.h"
#include "events/PhotoWindowEvent.h"
#include "events/TransitionEvent.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/photos/Photo.h"
#include "model/shows/ShowsFeed.h"
#include "pages/PhotoPreviewPage.h"
#include "pages/abstract/BasePage.h"
#include "platform/Stage.h"
#include "platform/Storage.h"
#include "ui/TabBarButton.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcPreview, "velmora.preview")

namespace {

// A missing key reads as an empty list and gives an empty string, which plan() takes as nothing to
// show.
QString firstText(const QVariantMap &module, const QString &key)
{
    const QVariantList list = module.value(key).toList();
    return list.isEmpty() ? QString() : list.first().toString();
}

// The first show the shows page lists.
QVariant firstShow(const Model *model)
{
    // An empty path, an unreadable file or a feed with no listed shows gives an invalid QVariant,
    // and plan() then leaves out the show details step.
    const QString path
        = model->localURL(model->shows().value(QStringLiteral("showsFeedPath")).toString());
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QList<Show> shows = ShowsFeed::listed(
        model->processJSONFile(file.readAll()).value(QStringLiteral("showArray")).toList(),
        Show::systemTime());
    return shows.isEmpty() ? QVariant() : QVariant::fromValue(shows.first());
}

QVariant twitterTimeline(const QVariantMap &twitter)
{
    // Accounts come before hashtags. For accounts the type is the name of the list itself, for a
    // hashtag it is the first hashtag's own text.
    for (const QString &type :
         {QStringLiteral("statusAccounts"), QStringLiteral("mentionAccounts")}) {
        if (!twitter.value(type).toList().isEmpty())
            return QVariantMap {{QStringLiteral("type"), type}};
    }
    const QString hashtag = firstText(twitter, QStringLiteral("hashtags"));
    return hashtag.isEmpty() ? QVariant() : QVariantMap {{QStringLiteral("type"), hashtag}};
}

} // namespace

PreviewRunner::PreviewRunner(Velmora *shell, Stage *stage, QString dir, int startupTimeout,
                             QObject *parent)
    : QObject(parent),
      m_shell(shell),
      m_stage(stage),
      m_dir(std::move(dir)),
      m_startupTimeoutMs(startupTimeout)
{
    // A preview shows pages; an alert over them is only logged.
    m_stage->setShowsAlerts(false);
    m_startupTimer.setSingleShot(true);
    m_pollTimer.setInterval(POLL_MS);
    connect(&m_startupTimer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("start-up did not complete: no \"contentLoaded\" within %1 s")
                 .arg(startupTimeoutMs() / 1000.0));
    });
    connect(&m_pollTimer, &QTimer::timeout, this, &PreviewRunner::poll);
}

bool PreviewRunner::prepareOffscreen(QSize screen, qreal pixelRatio, QString *error)
{
    // Lives until the process ends; the platform reads it when the application starts.
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/velmora-screen-XXXXXX.json"));
    if (!config.open()) {
        *error = QStringLiteral("cannot write the offscreen screen configuration: ")
            + config.errorString();
        return false;
    }
    // The file object is static and stays open between calls, so a second call must first drop the
    // JSON of the earlier one.
    config.resize(0);
    config.write(QStringLiteral("{\"screens\":[{\"name\":\"phone\",\"x\":0,\"y\":0,\"width\":%1,"
                                "\"height\":%2,\"logicalDpi\":96,\"dpr\":%3}]}")
                     .arg(screen.width())
                     .arg(screen.height())
                     .arg(pixelRatio)
                     .toUtf8());
    // The platform opens the file by its name, so the buffered text has to be on disk by then.
    config.flush();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    return true;
}

QList<PreviewRunner::Step> PreviewRunner::plan(const Model *model)
{
    QList<Step> steps;
    // Home counts as seen from the start because onReady() captures it before the first step. The
    // list also drops tabs named twice.
    QStringList seen {PageTypes::HOME};
    const QVariantList tabs = model->app().value(QStringLiteral("tabBarButtons")).toList();
    for (const QVariant &tab : tabs) {
        const QString page = tab.toString();
        if (page.isEmpty() || seen.contains(page) || page == PageTypes::STORE
            || page == PageTypes::BROWSER)
            continue;
        seen.append(page);
        steps.append({page});
    }
    steps.append({PageTypes::MORE});

    const QVariantList tracks = model->music().value(QStringLiteral("playableTrackIDs")).toList();
    // One track stands for all of them; without playable tracks both song pages are left out.
    if (!tracks.isEmpty()) {
        const QVariantMap track {{QStringLiteral("trackID"), tracks.first().toInt()}};
        steps.append({PageTypes::SONG_DETAILS, 0, track});
        steps.append({PageTypes::SONG_LYRICS, 0, track});
    }
    const QVariant show = firstShow(model);
    if (show.isValid())
        steps.append({PageTypes::SHOW_DETAILS, 0, show});
    if (!model->photos().value(QStringLiteral("photoAlbums")).toList().isEmpty()) {
        steps.append({PageTypes::PHOTO_ALBUM, 0});
        steps.append({PageTypes::PHOTO_PREVIEW, 0, {}, true});
    }
    const QVariantMap videos = model->videos();
    if (!firstText(videos, QStringLiteral("officialVideos")).isEmpty())
        steps.append({PageTypes::OFFICIAL_VIDEOS});
    const QString tag = firstText(videos, QStringLiteral("videoTags"));
    // The first tag decides on both pages: without one, neither fan videos nor tagged videos is
    // requested.
    if (!tag.isEmpty()) {
        steps.append({PageTypes::FAN_VIDEOS});
        steps.append({PageTypes::TAGGED_VIDEOS, 0, tag});
    }
    const QString video = firstText(videos, QStringLiteral("featuredVideos"));
    if (!video.isEmpty())
        steps.append({PageTypes::VIDEO_DETAILS, 0, video});
    const QVariant timeline = twitterTimeline(model->twitter());
    if (timeline.isValid())
        steps.append({PageTypes::TWITTER_DETAILS, 0, timeline});
    return steps;
}

int PreviewRunner::startupTimeoutMs() const
{
    // A positive value from the constructor wins over the derived one. With a package limit of
    // 10000 and a download limit of 20000, the derived limit is 10000 + 2 * 20000 + 5000 = 55000
    // ms.
    if (m_startupTimeoutMs > 0)
        return m_startupTimeoutMs;
    // The package check, then module and content downloads, each bounded by its own timeout.
    const Settings settings = m_shell->model() ? m_shell->model()->settings() : Settings();
    return settings.packageTimeoutMs + 2 * settings.downloadTimeoutMs + 5000;
}

int PreviewRunner::stepTimeoutMs() const
{
    // Reads the model without a check, so it may be called only once the model exists; poll() runs
    // only after the shell is ready.
    return m_shell->model()->settings().downloadTimeoutMs + 5000;
}

void PreviewRunner::start()
{
    if (!QDir().mkpath(m_dir)) {
        // Deferred to the event loop, so finished() is not emitted while the caller is still
        // inside start().
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("cannot create ") + m_dir); });
        return;
    }
    connect(m_shell, &Velmora::contentShown, &m_startupTimer, &QTimer::stop);
    connect(m_shell, &Velmora::ready, this, &PreviewRunner::onReady);
    // The store exists once the shell has started; arm the timer from the event loop.
    QTimer::singleShot(0, this, [this] { m_startupTimer.start(startupTimeoutMs()); });
}

void PreviewRunner::onReady()
{
    Controller *controller = m_shell->controller();
    // These listeners only set flags. nextStep() clears them before each request and poll() reads
    // them.
    controller->listen(TransitionEvent::PAGE_START, this,
                       [this](Event &) { m_transitionStarted = true; });
    controller->listen(TransitionEvent::PAGE_END, this,
                       [this](Event &) { m_transitionEnded = true; });
    m_steps = plan(m_shell->model());
    // The home page is written before any navigation.
    QTimer::singleShot(SETTLE_MS, this, [this] {
        capture();
        nextStep();
    });
}

void PreviewRunner::nextStep()
{
    if (m_done)
        return;
    if (m_steps.isEmpty()) {
        const QString report = QDir(m_dir).filePath(LAYOUT_REPORT);
        if (!Storage::writeFile(report, m_layout.json().toJson())) {
            fail(QStringLiteral("cannot write ") + report);
            return;
        }
        // writeControls() has already reported its failure and emitted finished(1), so nothing
        // more is sent here.
        if (!writeControls())
            return;
        m_done = true;
        Q_EMIT finished(0);
        return;
    }
    const Step step = m_steps.takeFirst();
    Controller *controller = m_shell->controller();
    // Cleared before the request below, since a transition may start while that call is still
    // running.
    m_transitionStarted = false;
    m_transitionEnded = false;
    if (step.photoWindow) {
        PhotoWindowEvent event(PhotoWindowEvent::SHOW, step.id, 0);
        controller->dispatchEvent(event);
    } else if (TabBarButton *tab = tabFor(step)) {
        // As after a tap on it, so that the page's own tab is lit.
        Q_EMIT tab->tap({});
    } else if (TabBarButton *more = moreTabBefore(step)) {
        // A page listed on More is reached through it, as a person would, so More is lit.
        m_steps.prepend(step);
        // The step was put back, so this round captures More instead. On the next round More is
        // the current page, moreTabBefore() returns null, and the step goes through gotoPage().
        Q_EMIT more->tap({});
    } else {
        controller->gotoPage(step.page, step.id, step.params);
    }
    // Restarted for every request, so the time limit in poll() applies to a single step.
    m_stepClock.start();
    m_pollTimer.start();
}

TabBarButton *PreviewRunner::tabFor(const Step &step) const
{
    // A tap carries no id or parameters, so a step that has either cannot go through a tab. Null
    // also comes back where the bar has no tab for the page.
    BottomTabBar *bar = m_shell->tabBar();
    if (!bar || step.id != 0 || step.params.isValid())
        return nullptr;
    return bar->tabFor(step.page);
}

TabBarButton *PreviewRunner::moreTabBefore(const Step &step) const
{
    // The test for More as the current page is what ends the detour in nextStep(); without it the
    // same step would be put back again and again.
    BottomTabBar *bar = m_shell->tabBar();
    if (!bar || step.id != 0 || step.params.isValid() || !PageTypes::isMainPageType(step.page)
        || m_shell->container()->currentPage()->pageName() == PageTypes::MORE)
        return nullptr;
    return bar->tabFor(PageTypes::MORE);
}

void PreviewRunner::poll()
{
    BasePage *page = m_shell->container()->currentPage();
    // A request that starts no transition counts as in place at once; one that has started must
    // also have ended.
    const bool inPlace = !m_transitionStarted || m_transitionEnded;
    auto *viewer = qobject_cast<PhotoPreviewPage *>(page);
    // The viewer is pictured with its photo, and with its strip as a finger on it shows it.
    const bool hasData = viewer ? viewer->currentPhoto() && viewer->currentPhoto()->isLoaded()
                                : !page->isRemote() || page->isLoaded();
    // Data that came after the slide still has the loading screen fading off the page.
    const View *loading = BasePage::loadingScreen();
    const bool uncovered = !loading || !page->isAncestorOf(loading);
    const bool late = m_stepClock.elapsed() > stepTimeoutMs();
    // Waits for all three conditions, but a late page goes on regardless, so one page that never
    // loads cannot hold up the run.
    if (!late && !(inPlace && hasData && uncovered))
        return;
    // Stopped before the pause below, or further ticks would queue more captures for the same
    // step.
    m_pollTimer.stop();
    if (late) {
        qCWarning(lcPreview) << page->pageName() << "was not ready in time; written as it stands";
    }
    int settle = SETTLE_MS;
    if (viewer && !late) {
        viewer->showControls();
        // Leaves time for the controls to fade in: a fade of 0.5 s would make the pause 50 + 500 =
        // 550 ms.
        settle += int(PhotoPreviewPage::FADE_SECONDS * 1000);
    }
    QTimer::singleShot(settle, this, [this] {
        capture();
        nextStep();
    });
}

void PreviewRunner::capture()
{
    if (m_done)
        return;
    // The name comes from the page on the screen, not from the step. If a request never left the
    // previous page, that page is already in m_written and is not saved again.
    const QString name = m_shell->container()->currentPage()->pageName();
    if (m_written.contains(name))
        return;
    const QString path = QDir(m_dir).filePath(name + QStringLiteral(".png"));
    if (!m_stage->grabScreen().save(path, "PNG")) {
        fail(QStringLiteral("cannot write ") + path);
        return;
    }
    m_written.append(name);
    // Taken right after the picture and before captured() goes out, so the list describes the same
    // screen even if a receiver changes it.
    m_controls.insert(name, ControlsReport::describe(m_stage));
    qCInfo(lcPreview) << "wrote" << path;
    for (const CheckReport::Finding &problem : layoutProblems(name))
        m_layout.add(problem);
    Q_EMIT captured(name);
}

QList<CheckReport::Finding> PreviewRunner::layoutProblems(const QString &page) const
{
    // The page shows between the bars; each bar is a part of its own.
    const QSize screen = m_stage->screenSize();
    const QRectF whole(QPointF(0, 0), QSizeF(screen));
    const BasePage *current = m_shell->container()->currentPage();
    // Mapped through the page's own position, so a page that is not at the screen's origin still
    // gets the right area. It is cut to the screen before use.
    const QRectF pageArea = current->mapRectToScene(
        QRectF(0, 0, BasePage::currentWidth(), BasePage::currentHeight()));
    // While the loading screen covers the page, or fades off it, it is all of the page a
    // person reads.
    const View *loading = BasePage::loadingScreen();
    const bool covered = loading && loading->isVisible() && loading->effectiveOpacity() > 0.01
        && current->isAncestorOf(loading);
    QList<LayoutProbe::Text> texts
        = LayoutProbe::visibleTexts(covered ? loading : current, pageArea & whole, 0);
    // The page has part 0, and each bar present takes the next number. Only the difference between
    // the numbers matters, since problems() looks for overlaps within one part.
    int part = 1;
    for (const View *bar : {static_cast<const View *>(m_shell->titleBar()),
                            static_cast<const View *>(m_shell->tabBar())}) {
        if (bar)
            texts += LayoutProbe::visibleTexts(bar, whole, part++);
    }
    return LayoutProbe::problems(texts, screen, page);
}

bool PreviewRunner::writeControls()
{
    const QString path = QDir(m_dir).filePath(CONTROLS);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was. write() returns -1 on an error.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(m_controls).toJson()) < 0
        || !file.commit()) {
        fail(QStringLiteral("cannot write ") + path);
        return false;
    }
    return true;
}

void PreviewRunner::fail(const QString &message)
{
    // Only the first failure is reported. Setting m_done before the signal also stops a capture()
    // or nextStep() that is still waiting on a single-shot timer.
    if (m_done)
        return;
    m_done = true;
    m_pollTimer.stop();
    QTextStream(stderr) << "preview: " << message << Qt::endl;
    Q_EMIT finished(1);
}
