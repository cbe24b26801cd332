#pragma once

#include "model/Settings.h"
#include "platform/ClaimableTask.h"
#include "platform/View.h"
#include "utils/LibBitmap.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AudioPlayer;
class BottomTabBar;
class Controller;
class Device;
class Model;
class MprisService;
class MusicRemote;
class PageContainer;
class PlayerController;
class Shape;
class Stage;
class TopTitleBar;
class WindowController;

// The application shell: the launch screen, the content store's start, the page container once
// the modules are there, the bars and pages faded in once the content is there, and the back key.
class Velmora : public View
{
    Q_OBJECT

public:
    // Seconds of the start-up fades.
    static constexpr double LAUNCH_FADE_TIME = 0.5;
    static constexpr double CONTENT_FADE_TIME = 1.0;
    static constexpr double BAR_FADE_TIME = 0.5;
    static constexpr double CLOSE_FADE_TIME = 1.0;
    // The close button waits just off the screen's left edge.
    static constexpr qreal CLOSE_BUTTON_X = -40;

    Velmora(const Settings &settings, Controller *controller, Device *device,
            View *parent = nullptr);
    ~Velmora() override;

    // The platform reports the application complete.
    void initApp();

    [[nodiscard]] Controller *controller() const { return m_controller; }
    [[nodiscard]] Model *model() const { return m_model; }
    [[nodiscard]] PageContainer *container() const { return m_container; }
    [[nodiscard]] TopTitleBar *titleBar() const { return m_titleBar; }
    [[nodiscard]] BottomTabBar *tabBar() const { return m_tabBar; }
    [[nodiscard]] View *launchScreen() const { return m_launchScreen; }
    [[nodiscard]] View *applicationContent() const { return m_appContent; }
    [[nodiscard]] View *closeButton() const { return m_closeButton; }
    [[nodiscard]] MusicRemote *musicRemote() const { return m_musicRemote; }
    // The music, from the modules' load on; its player is the shell's.
    [[nodiscard]] PlayerController *playerController() const { return m_playerController; }
    // The desktop's media player interface; nullptr in a preview and until the first frame
    // with the bars has been painted.
    [[nodiscard]] MprisService *mediaControls() const { return m_mpris; }

Q_SIGNALS:
    // "contentLoaded" was handled and the bars are set up: the bars and pages are fading in.
    void contentShown();
    // Every start-up fade has ended: the home page and both bars are fully shown.
    void ready();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildBars();
    void buildBarsAfterLaunchFrame();
    // Once, before the launch screen's first frame.
    void showLaunchPicture();
    void startMediaControls();
    void onSettled();
    void settle();
    void onDataLoaded();
    void onContentLoaded();
    void showBars();
    void loadComplete();
    void activateHome(const QString &page);
    void onBackKey();
    void setUpKeyboardAndAlerts();
    void applyAlertLook();
    void fadeIn(View *view, double seconds);
    void fadeStepDone();

    Settings m_settings;
    Controller *m_controller = nullptr;
    Device *m_device = nullptr;
    Model *m_model = nullptr;
    PageContainer *m_container = nullptr;
    std::unique_ptr<WindowController> m_windowController;
    MusicRemote *m_musicRemote = nullptr;
    AudioPlayer *m_player = nullptr;
    PlayerController *m_playerController = nullptr;
    MprisService *m_mpris = nullptr;

    View *m_launchScreen = nullptr;
    Shape *m_launchBackdrop = nullptr;
    View *m_launchLayer = nullptr;
    View *m_appContent = nullptr;
    TopTitleBar *m_titleBar = nullptr;
    View *m_mainContent = nullptr;
    View *m_contentLayer = nullptr;
    BottomTabBar *m_tabBar = nullptr;
    View *m_closeButton = nullptr;

    std::optional<ClaimableTask<LibBitmap::Raster>> m_launchRaster;
    int m_fadesRunning = 0;
    // The window whose first frame of the launch screen is awaited.
    QPointer<QWidget> m_launchFrameView;
    // The window whose first frame after "contentLoaded" is awaited.
    QPointer<QWidget> m_firstFrameView;
    bool m_settled = false;
    QPointer<Stage> m_keyboardStage;
};
