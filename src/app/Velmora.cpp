#include "app/Velmora.h"

#include "controller/Controller.h"
#include "controller/MusicRemote.h"
#include "controller/PlayerController.h"
#include "controller/WindowController.h"
#include "display/BottomTabBar.h"
#include "display/PageContainer.h"
#include "display/Style.h"
#include "display/TopTitleBar.h"
#include "events/GoBackEvent.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/TextTable.h"
#include "model/TrackMetadata.h"
#include "pages/abstract/BasePage.h"
#include "platform/Alert.h"
#include "platform/BitmapSource.h"
#include "platform/Device.h"
#include "platform/GstAudioPlayer.h"
#include "platform/MprisService.h"
#include "platform/PictureDecode.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/Storage.h"
#include "platform/Tween.h"
#include "ui/TabBarButton.h"
#include "ui/list/BaseListItem.h"
#include "utils/LibBitmap.h"
#include "utils/ResizeUtil.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

const QString kLaunchPicture = QStringLiteral("QXDefault");
const QString kClosePicture = QStringLiteral("CloseButton");
// The launch picture as rendered at the last start, in application storage.
const QString kLaunchRaster = QStringLiteral("launch-picture.raster");

QRectF screenRect()
{
    return {0, 0, ResizeUtil::getScreenWidth(), ResizeUtil::getScreenHeight()};
}

// Calls fn once the clock of the animations started in this turn of the event loop runs: Qt
// starts it two queued calls after the first start, and their first step comes a frame later.
// Called earlier, fn would only delay that step by what it does.
void afterAnimationClockStarts(QObject *context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(
        context,
        [context, fn = std::move(fn)]() mutable {
            QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace

Velmora::Velmora(const Settings &settings, Controller *controller, Device *device, View *parent)
    : View(parent), m_settings(settings), m_controller(controller), m_device(device)
{
    buildLayout();
}

Velmora::~Velmora() = default;

void Velmora::buildLayout()
{
    m_appContent = new View;
    // The status bar's strip stays free at the top on every device: a phone's bar draws over it
    // once full-screen mode is left. Page heights leave it out, so the bars end at the screen's
    // bottom only when the content starts below it.
    m_appContent->setY(BasePage::getStatusBarHeight());
    m_appContent->setVisible(false);
    m_appContent->setAlpha(0);
    addChild(m_appContent);
    m_mainContent = new View;
    m_mainContent->setY(TopTitleBar::currentStandardHeight());
    m_appContent->addChild(m_mainContent);
    m_contentLayer = new View;
    m_mainContent->addChild(m_contentLayer);

    // The launch screen covers the whole screen; the picture is drawn for the page area.
    m_launchScreen = new View;
    m_launchBackdrop = new Shape;
    m_launchScreen->addChild(m_launchBackdrop);
    m_launchLayer = new View;
    m_launchScreen->addChild(m_launchLayer);
    addChild(m_launchScreen);

    m_closeButton = new View;
    m_closeButton->setVisible(false);
    m_closeButton->setAlpha(0);
    m_closeButton->setTouchTarget(true);
    m_closeButton->setMouseChildren(false);
    m_closeButton->setHandCursor(true);
    connect(m_closeButton, &View::tap, this, [this] { m_device->quit(); });
    addChild(m_closeButton);
}

void Velmora::initApp()
{
    m_device->setFullScreen(true);
    // The launch picture is read (or, the first time, rendered) on a worker while the store is
    // constructed; the first run's copy of the modules takes a while.
    m_launchRaster.emplace(
        [scale = BasePage::designScale() * Device::pixelRatio(),
         file = QString(Storage(m_settings.installDir, m_settings.storageDir).storageDir() + u'/'
                        + kLaunchRaster)] {
            return LibBitmap::loadRaster(kLaunchPicture, scale, file);
        });
    m_launchRaster->start();

    auto *area = new Shape;
    area->drawRect(screenRect(), QColor(0, 0, 0, 0));
    m_mainContent->addChildAt(area, 0);

    m_model = new Model(m_settings, m_controller, this);

    m_controller->listenOnce(Model::DATA_LOADED, this, [this](Event &) { onDataLoaded(); });
    m_controller->listen<GoBackEvent>(GoBackEvent::GOBACK, this,
                                      [this](GoBackEvent &e) { activateHome(e.page); });
    m_musicRemote = new MusicRemote(m_controller, this);
    qApp->installEventFilter(m_musicRemote);
    m_model->loadData();
    setUpKeyboardAndAlerts();
    connect(this, &View::addedToStage, this, &Velmora::setUpKeyboardAndAlerts);

    // Once the first module reads have been handed on and the package request sent: a first
    // start renders the picture meanwhile. Before the launch screen's first frame in any case.
    QMetaObject::invokeMethod(this, &Velmora::showLaunchPicture, Qt::QueuedConnection);
    m_closeButton->setX(CLOSE_BUTTON_X);
    m_mainContent->setX(0);

    if (m_device->isArm()) {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        m_device->keepScreenAwake();
                });
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            m_device->keepScreenAwake();
    }
    // Once the module reads have gone out to workers: the picture formats load on another one
    // instead of at the first picture.
    QMetaObject::invokeMethod(
        this, [] { PictureDecode::preloadFormats(QThreadPool::globalInstance()); },
        Qt::QueuedConnection);
    buildBarsAfterLaunchFrame();
}

void Velmora::buildBarsAfterLaunchFrame()
{
    // The bars' first text waits for the font configuration, still being read on a worker: the
    // launch screen is painted meanwhile. The modules' arrival builds them at the latest.
    Stage *screen = stage();
    if (!screen) {
        QMetaObject::invokeMethod(this, &Velmora::buildBars, Qt::QueuedConnection);
        return;
    }
    m_launchFrameView = screen->viewport();
    m_launchFrameView->installEventFilter(this);
}

void Velmora::buildBars()
{
    if (m_titleBar)
        return;
    if (m_launchFrameView) {
        m_launchFrameView->removeEventFilter(this);
        m_launchFrameView = nullptr;
    }
    const BarModules modules(m_model);
    m_titleBar = new TopTitleBar(m_controller, modules);
    m_titleBar->setVisible(false);
    m_titleBar->setAlpha(0);
    m_appContent->addChild(m_titleBar);
    m_tabBar = new BottomTabBar(m_controller, modules);
    m_tabBar->setVisible(false);
    m_tabBar->setAlpha(0);
    m_tabBar->setY(TopTitleBar::currentStandardHeight() + BasePage::currentHeight());
    m_appContent->addChild(m_tabBar);
}

void Velmora::settle()
{
    // A preview renders pages only: it plays nothing, and nothing should drive its music from
    // outside.
    if (m_settled || m_settings.isPreview())
        return;
    m_settled = true;
    if (m_firstFrameView) {
        m_firstFrameView->removeEventFilter(this);
        m_firstFrameView = nullptr;
    }
    startMediaControls();
    m_model->readAhead();
    // The pictures of the pages not shown yet, so that none waits for its decode when its page
    // slides in.
    BitmapSource::decodeRemaining();
    // The first tap on play should not wait for the media backend.
    if (m_playerController)
        m_playerController->warmUp();
}

void Velmora::startMediaControls()
{
    // The modules are final by now.
    const TrackMetadata::Sources sources {m_model->tracks(),
                                          m_model->app().value(QStringLiteral("name")).toString(),
                                          m_model->trackCatalog(), m_model};
    m_mpris = new MprisService(
        m_musicRemote, [sources](int trackID) { return TrackMetadata::mpris(sources, trackID); },
        QCoreApplication::applicationName(), this);
    QString error;
    if (!m_mpris->publish(QDBusConnection::sessionBus(), &error))
        m_model->log(QStringLiteral("Media controls outside the window are off: ") + error);
}

void Velmora::showLaunchPicture()
{
    if (!m_launchRaster)
        return;
    const qreal scale = BasePage::designScale();
    auto *picture = new LibBitmap(kLaunchPicture, m_launchRaster->take());
    m_launchRaster.reset();
    // Its rendered pixels (whole ones, where the natural size at this scale is not) land one on
    // one on the screen's device pixels: drawn as they are, with no second copy at the screen's
    // scale.
    const QSizeF natural = picture->bounds().size() * Device::pixelRatio();
    const QSize pixels = picture->image().size();
    const auto onePerPixel = [scale](qreal rendered, qreal layout) {
        const qreal exact = layout > 0 ? rendered / layout : 0;
        return std::abs(exact - scale) <= 0.01 * scale ? exact : scale;
    };
    picture->setScaleX(onePerPixel(pixels.width(), natural.width()));
    picture->setScaleY(onePerPixel(pixels.height(), natural.height()));
    m_launchLayer->addChild(picture);
    const QRectF screen = screenRect();
    m_launchLayer->setY(std::max(0.0, (screen.height() - m_launchLayer->height()) / 2));

    // The screen around the centred picture continues its top and bottom edges.
    const QImage sample = picture->image();
    const QColor top = sample.isNull() ? QColor(Qt::black) : sample.pixelColor(0, 0);
    const QColor bottom
        = sample.isNull() ? QColor(Qt::black) : sample.pixelColor(0, sample.height() - 1);
    const qreal pictureTop = m_launchLayer->y() / screen.height();
    const qreal pictureBottom = (m_launchLayer->y() + m_launchLayer->height()) / screen.height();
    m_launchBackdrop->drawRect(
        screen,
        Shape::linearGradient(
            screen.topLeft(), screen.bottomLeft(),
            {{0, top}, {pictureTop, top}, {std::min(1.0, pictureBottom), bottom}, {1, bottom}}));
}

void Velmora::onDataLoaded()
{
    buildBars();
    applyAlertLook();
    m_tabBar->requestUpdate();
    // The music list is known once the modules are: the player follows it from here on.
    m_player = new GstAudioPlayer(m_model->network(), this);
    const std::shared_ptr<const TrackCatalog> tracks = m_model->trackCatalog();
    m_playerController = new PlayerController(
        {m_controller, tracks, PlayerController::sourcesOf(m_model, m_model, tracks),
         TextTable(m_model->app())},
        m_player, this);
    m_musicRemote->setPlayer(m_playerController);
    m_container = new PageContainer(m_model, m_controller, m_playerController);
    m_container->setClipArea(screenRect());
    m_contentLayer->addChild(m_container);
    // A preview draws every page as it stands once the content has loaded; a fan's start builds
    // the other pages once the first frame has been shown.
    if (m_settings.isPreview())
        m_container->buildAll();

    m_controller->listenOnce(Model::CONTENT_LOADED, this, [this](Event &) { onContentLoaded(); });
    m_model->loadContent();
}

void Velmora::onContentLoaded()
{
    m_windowController
        = std::make_unique<WindowController>(m_controller, m_settings.youtubeVideoHost);

    m_appContent->setVisible(true);
    Tween::to(m_launchScreen, LAUNCH_FADE_TIME, {{QStringLiteral("alpha"), 0.0}}, 0,
              [this] { loadComplete(); });
    fadeIn(m_appContent, CONTENT_FADE_TIME);
    // Nothing new is drawn before the fades' first step: the bars are set up while it is awaited
    // and join the fades before it.
    afterAnimationClockStarts(this, [this] { showBars(); });
}

void Velmora::showBars()
{
    m_titleBar->initTitleBar();
    m_tabBar->initTabBar();
    fadeIn(m_titleBar, BAR_FADE_TIME);
    fadeIn(m_tabBar, BAR_FADE_TIME);

    m_closeButton->addChild(new LibBitmap(kClosePicture));
    fadeIn(m_closeButton, CLOSE_FADE_TIME);
    // What the first frame with the bars does not need waits until it has been painted; the
    // media backend then sets itself up while the fades run, long before a first tap on play.
    if (scene() && !scene()->views().isEmpty()) {
        m_firstFrameView = scene()->views().first()->viewport();
        m_firstFrameView->installEventFilter(this);
    }
    Q_EMIT contentShown();
}

void Velmora::fadeIn(View *view, double seconds)
{
    ++m_fadesRunning;
    view->setVisible(true);
    Tween::to(view, seconds, {{QStringLiteral("alpha"), 1.0}}, 0, [this] { fadeStepDone(); });
}

void Velmora::fadeStepDone()
{
    if (--m_fadesRunning == 0 && !m_launchScreen->visible())
        onSettled();
}

void Velmora::loadComplete()
{
    m_launchScreen->setVisible(false);
    // Gone for good: its picture, a megabyte mapped from storage, goes with it.
    for (View *child : m_launchLayer->children()) {
        if (auto *picture = qobject_cast<Bitmap *>(child))
            picture->setImage({});
    }
    m_device->setFullScreen(false);
    if (m_fadesRunning == 0)
        onSettled();
}

void Velmora::onSettled()
{
    if (m_container && !m_settings.isPreview()) {
        connect(m_container, &PageContainer::allPagesBuilt, this, [this] {
            // The pictures of the pages built since, so that none waits for its decode when its
            // page slides in.
            m_model->whenContentLoaded(this, [] { BitmapSource::decodeRemaining(); });
        });
        m_container->buildInIdleTime();
    }
    // The home page is read from its title on, as every page that comes in later is.
    m_titleBar->focusTitle();
    Q_EMIT ready();
    // Without a window to paint the first frame in, the start is over now.
    QTimer::singleShot(0, this, &Velmora::settle);
}

void Velmora::activateHome(const QString &page)
{
    if (!m_tabBar)
        return;
    const QString wanted = page.toLower();
    for (TabBarButton *button : m_tabBar->controllers()) {
        if (button->btnLabel().toLower() == wanted)
            button->setActive();
        else
            button->removeActive();
    }
}

void Velmora::setUpKeyboardAndAlerts()
{
    Stage *screen = stage();
    if (!screen || screen == m_keyboardStage)
        return;
    m_keyboardStage = screen;
    // Escape and Backspace go back as the back key does, but never close the application.
    connect(screen, &Stage::backRequested, this, [this] { m_controller->back(); });
    applyAlertLook();
}

void Velmora::applyAlertLook()
{
    // The alerts in the application's own look: its font, its body text size, its accent and
    // the maker's word for the button, once the app module is there.
    Alert::Look look;
    look.font = Style::FONT;
    look.titleSize = Style::FIELD_HEADING.value(QStringLiteral("size")).toReal();
    look.bodySize = Style::FIELD_BODY.value(QStringLiteral("size")).toReal();
    look.width
        = qMin<qreal>(ResizeUtil::getResizedWidthDimension(270), ResizeUtil::getScreenWidth() - 32);
    look.padding = ResizeUtil::getResizedWidthDimension(16);
    look.buttonHeight = ResizeUtil::getResizedHeightDimension(40);
    look.cornerRadius = ResizeUtil::getResizedWidthDimension(10);
    look.buttonColor = BaseListItem::ACTIVE_COLOR;
    look.buttonLabel = TextTable(m_model->app()).text(QStringLiteral("OK"));
    Alert::setLook(look);
}

void Velmora::onBackKey()
{
    if (!m_controller->back())
        m_device->quit();
}

bool Velmora::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_launchFrameView && event->type() == QEvent::Paint) {
        showLaunchPicture();
        // Once this paint is over.
        QTimer::singleShot(0, this, &Velmora::buildBars);
        return false;
    }
    // The first frame in which the bars have begun to fade in.
    if (watched == m_firstFrameView && event->type() == QEvent::Paint
        && m_titleBar->effectiveOpacity() > 0 && m_tabBar->effectiveOpacity() > 0) {
        // Once this paint is over, behind what was queued for its end.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &Velmora::settle); });
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Back) {
            // Suppress the system's own handling of both halves of the press.
            if (event->type() == QEvent::KeyPress)
                onBackKey();
            return true;
        }
    }
    return View::eventFilter(watched, event);
}
