#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <QThreadPool>

class TouchDispatcher;
class FrameTicker;
class View;

// The one screen: a fixed scene of the screen's size, no scrolling, antialiased. Every view on
// screen descends from root().
class Stage : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Stage(QSize screen, QWidget *parent = nullptr);
    ~Stage() override;
    // The stage that shows the scene; nullptr when none does.
    [[nodiscard]] static Stage *ofScene(const QGraphicsScene *scene);

    [[nodiscard]] View *root() const { return m_root; }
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

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Touch screens: the first finger down is the touch, further fingers are ignored until it
    // lifts, as the app takes single touch points.
    bool viewportEvent(QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;

private:
    friend class TouchDispatcher;
    static inline QList<Stage *> s_stages;

    QSize m_screen;
    QGraphicsScene *m_scene = nullptr;
    View *m_root = nullptr;
    TouchDispatcher *m_touch = nullptr;
    int m_touchPoint = -1; // id of the finger being followed, -1 when none is down
    FrameTicker *m_ticker = nullptr;
    QThreadPool m_fontLoader;
};
