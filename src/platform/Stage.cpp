#include "platform/Stage.h"

#include "platform/Fonts.h"
#include "platform/FrameTicker.h"
#include "platform/TouchDispatcher.h"
#include "platform/View.h"

#include <QGraphicsScene>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

Stage::Stage(QSize screen, QWidget *parent)
    : QGraphicsView(parent),
      m_screen(screen),
      m_scene(new QGraphicsScene(QRectF(QPointF(0, 0), screen), this)),
      m_touch(new TouchDispatcher(this))
{
    m_fontLoader.setExpiryTimeout(0);
    Fonts::preload(&m_fontLoader);
    s_stages.append(this);
    // A scrolling list moves thousands of items at once, most of them below the scene rect:
    // the BSP index piles those into its edge leaves and rebuilds them every frame.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Pictures choose their own smoothing: with it on, even an unscaled picture, or the scene's
    // cached look of a view, is drawn through the engine's slow path on worker threads.
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::black);
    // The black background covers the whole viewport, so the widget's own fill under it is
    // a second full-screen fill per frame for nothing.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Touch screens deliver touches as they are, not as mouse presses made up from them.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setFixedSize(screen);
    // A scrolling list changes the whole screen anyway; per-item dirty regions would be worked
    // out for every row of it on each frame.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_root = new View;
    m_scene->addItem(m_root);
    m_ticker = new FrameTicker(
        [this] {
            // A listener that went away with its object leaves no disconnect notice.
            if (isSignalConnected(QMetaMethod::fromSignal(&Stage::frame)))
                Q_EMIT frame();
            else
                m_ticker->stop();
        },
        this);
}

Stage::~Stage()
{
    s_stages.removeOne(this);
    delete m_root;
    m_root = nullptr;
    delete m_touch;
}

Stage *Stage::ofScene(const QGraphicsScene *scene)
{
    if (!scene)
        return nullptr;
    for (Stage *stage : std::as_const(s_stages)) {
        if (stage->m_scene == scene)
            return stage;
    }
    return nullptr;
}

QImage Stage::grabScreen()
{
    const qreal ratio = pixelRatio();
    QImage image((QSizeF(m_screen) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(renderHints());
    m_scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(m_screen)), sceneRect());
    return image;
}

void Stage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_touch->press(mapToScene(event->position().toPoint()));
    QGraphicsView::mousePressEvent(event);
    event->accept(); // the stage takes every touch, so it also hears the rest of it
}

void Stage::mouseMoveEvent(QMouseEvent *event)
{
    m_touch->move(mapToScene(event->position().toPoint()));
    QGraphicsView::mouseMoveEvent(event);
}

void Stage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_touch->release(mapToScene(event->position().toPoint()));
    QGraphicsView::mouseReleaseEvent(event);
}

bool Stage::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        break;
    default:
        return QGraphicsView::viewportEvent(event);
    }
    auto *touch = static_cast<QTouchEvent *>(event);
    // Accepted, so that no mouse press is made up from it as well.
    touch->accept();
    if (event->type() == QEvent::TouchCancel) {
        if (m_touchPoint >= 0)
            m_touch->cancel();
        m_touchPoint = -1;
        return true;
    }
    for (const QEventPoint &point : touch->points()) {
        const QPointF at = mapToScene(point.position().toPoint());
        if (m_touchPoint < 0 && point.state() == QEventPoint::Pressed) {
            m_touchPoint = point.id();
            m_touch->press(at);
        } else if (point.id() == m_touchPoint) {
            if (point.state() == QEventPoint::Released) {
                m_touchPoint = -1;
                m_touch->release(at);
            } else if (point.state() == QEventPoint::Updated) {
                m_touch->move(at);
            }
        }
    }
    return true;
}

void Stage::connectNotify(const QMetaMethod &signal)
{
    if (m_ticker && signal == QMetaMethod::fromSignal(&Stage::frame)
        && m_ticker->state() != QAbstractAnimation::Running)
        m_ticker->start();
    QGraphicsView::connectNotify(signal);
}
