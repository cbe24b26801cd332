#include "platform/Stage.h"

#include "platform/Accessibility.h"
#include "platform/FocusRing.h"
#include "platform/Fonts.h"
#include "platform/FrameTicker.h"
#include "platform/TouchDispatcher.h"
#include "platform/View.h"

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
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
    m_overlay = new View;
    m_overlay->setZValue(1);
    m_scene->addItem(m_overlay);
    m_ring = new FocusRing;
    Accessibility::install();
    setFocusPolicy(Qt::StrongFocus);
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
    m_focus = nullptr;
    delete m_ring;
    m_ring = nullptr;
    delete m_overlay;
    m_overlay = nullptr;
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
    m_keyboardUsed = false;
    m_ring->setVisible(false);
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

bool Stage::showsAlerts() const
{
    if (m_showsAlerts >= 0)
        return m_showsAlerts == 1;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void Stage::setModal(View *modal)
{
    if (modal == m_modal)
        return;
    if (modal) {
        // The focus under the modal view comes back when it goes.
        if (!m_modal)
            m_focusUnderModal = m_focus;
        m_modal = modal;
        if (m_focus && !modal->contains(m_focus))
            setFocusView(nullptr);
        return;
    }
    m_modal = nullptr;
    const QPointer<View> back = std::exchange(m_focusUnderModal, nullptr);
    setFocusView(back && Accessibility::isShown(back) ? back.data() : nullptr);
}

bool Stage::reaches(const View *view) const
{
    if (!view || !view->isOnStage() || view->stage() != this)
        return false;
    return !m_modal || m_modal->contains(const_cast<View *>(view));
}

bool Stage::tapView(View *view)
{
    return reaches(view) && m_touch->tap(view);
}

void Stage::setFocusView(View *view, FocusReason reason)
{
    if (view && m_modal && !m_modal->contains(view) && view->stage() == this) {
        // Under a modal view: the focus goes there once it has gone.
        m_focusUnderModal = view;
        return;
    }
    if (view && !reaches(view))
        return;
    if (reason != FocusReason::Program)
        m_keyboardUsed = reason == FocusReason::Keyboard || m_keyboardUsed;
    const bool ring = view && (reason != FocusReason::Program || m_keyboardUsed);
    if (view)
        view->revealDescendant(view);
    m_focus = view;
    m_ring->follow(view, ring);
    if (view)
        view->notifyAccessible(QAccessible::Focus);
}

bool Stage::isFocusRingShown() const
{
    return m_ring->isVisible() && m_ring->parentItem() == m_focus.data() && m_focus;
}

bool Stage::moveFocus(bool forward)
{
    const QList<View *> order = Accessibility::readingOrder(this);
    const qsizetype count = order.size();
    if (count == 0)
        return false;
    qsizetype at = m_focus ? order.indexOf(m_focus.data()) : -1;
    if (at < 0 && m_focus) {
        // A focus outside the reading order (a hidden view): start over.
        at = -1;
    }
    for (qsizetype step = 1; step <= count; ++step) {
        qsizetype index = forward ? at + step : (at < 0 ? count : at) - step;
        index = ((index % count) + count) % count;
        View *candidate = order.at(index);
        if (candidate->isAccessiblePressable() && reaches(candidate)) {
            setFocusView(candidate, FocusReason::Keyboard);
            return true;
        }
    }
    return false;
}

bool Stage::event(QEvent *event)
{
    // Tab belongs to the scene's focus, not to the widgets' focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void Stage::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods
        = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    m_keyboardUsed = true;
    switch (event->key()) {
    case Qt::Key_Tab:
        moveFocus(!(event->modifiers() & Qt::ShiftModifier));
        break;
    case Qt::Key_Backtab:
        moveFocus(false);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        moveFocus(true);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        moveFocus(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (m_focus && !event->isAutoRepeat())
            m_focus->accessiblePress();
        break;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        if (event->isAutoRepeat())
            break;
        if (m_modal)
            Q_EMIT dismissRequested();
        else
            Q_EMIT backRequested();
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}
