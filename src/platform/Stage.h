#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <QThreadPool>

class FocusRing;
class TouchDispatcher;
class FrameTicker;
class View;

// The one screen: a fixed scene of the screen's size, no scrolling, antialiased. Every view on
// screen descends from root(), or from overlay() above it, where alerts show.
//
// The keyboard moves a focus through the views that take presses, in the order assistive
// technology reads them (Tab and the arrow keys), presses the focused one (Enter, Space) and
// asks to go back (Escape, Backspace). A focus set by the keyboard or by assistive technology
// is drawn as a ring around the view; a touch hides the ring.
class Stage : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Stage(QSize screen, QWidget *parent = nullptr);
    ~Stage() override;
    // The stage that shows the scene; nullptr when none does.
    [[nodiscard]] static Stage *ofScene(const QGraphicsScene *scene);
    // Every stage alive, oldest first.
    [[nodiscard]] static QList<Stage *> all() { return s_stages; }

    // Whether alerts (platform/Alert.h) show on this stage: by default only on a window system
    // (not the offscreen or minimal platform); a preview turns them off, a test may turn them on.
    [[nodiscard]] bool showsAlerts() const;
    void setShowsAlerts(bool shows) { m_showsAlerts = shows ? 1 : 0; }

    [[nodiscard]] View *root() const { return m_root; }
    // Above the root: what shows over every page.
    [[nodiscard]] View *overlay() const { return m_overlay; }
    // While a modal view is set, touches, presses and the focus reach only its subtree; the
    // focus outside it, or one asked for meanwhile, comes back when it goes.
    void setModal(View *modal);
    [[nodiscard]] View *modal() const { return m_modal; }
    // Whether a touch or a press may reach the view now.
    [[nodiscard]] bool reaches(const View *view) const;
    // A finger's tap on the middle of the view, whatever lies over it; false when it cannot
    // take one now (no touch target, under a modal view, a finger already down).
    bool tapView(View *view);

    enum class FocusReason { Keyboard, Program, Assistive };
    // The focused view; nullptr when none is.
    [[nodiscard]] View *focusView() const { return m_focus; }
    // Moves the focus, and lets assistive technology know. The ring shows when the keyboard or
    // assistive technology moved the focus, or the keyboard was the last thing used.
    void setFocusView(View *view, FocusReason reason = FocusReason::Program);
    // The next (or previous) view that takes presses after the focus, in reading order,
    // wrapping at the ends; false when there is none.
    bool moveFocus(bool forward);
    [[nodiscard]] bool isFocusRingShown() const;
    [[nodiscard]] QSize screenSize() const { return m_screen; }
    // Device pixels per logical pixel of the screen the stage shows on.
    [[nodiscard]] qreal pixelRatio() const { return devicePixelRatioF(); }
    // The current picture of the whole screen, in device pixels.
    [[nodiscard]] QImage grabScreen();

Q_SIGNALS:
    void touchBegin(QPointF stagePos);
    void touchMove(QPointF stagePos);
    void touchEnd(QPointF stagePos); // a touch ended anywhere
    void touchLeave(); // a pressed touch rolled off the screen
    void frame(); // once per display frame while something listens
    // Escape or Backspace with no modal view: the user asks to go back.
    void backRequested();
    // Escape with a modal view shown: the user asks to close it.
    void dismissRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Touch screens: the first finger down is the touch, further fingers are ignored until it
    // lifts, as the app takes single touch points.
    bool viewportEvent(QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TouchDispatcher;
    static inline QList<Stage *> s_stages;

    QSize m_screen;
    QGraphicsScene *m_scene = nullptr;
    View *m_root = nullptr;
    View *m_overlay = nullptr;
    QPointer<View> m_modal;
    QPointer<View> m_focus;
    QPointer<View> m_focusUnderModal;
    FocusRing *m_ring = nullptr;
    bool m_keyboardUsed = false;
    int m_showsAlerts = -1; // -1: as the platform goes
    TouchDispatcher *m_touch = nullptr;
    int m_touchPoint = -1; // id of the finger being followed, -1 when none is down
    FrameTicker *m_ticker = nullptr;
    QThreadPool m_fontLoader;
};
