#pragma once

// Single touches through the real stage as a touch screen delivers them: QTouchEvents from a
// touch screen device on its viewport, in stage coordinates, with no mouse event made up.

#include "platform/Stage.h"

#include <QPointingDevice>
#include <QTest>

class TouchScreenDriver
{
public:
    explicit TouchScreenDriver(Stage *stage) : m_stage(stage) { }

    void press(QPointF at) { QTest::touchEvent(viewport(), device()).press(0, at.toPoint()); }
    void move(QPointF to) { QTest::touchEvent(viewport(), device()).move(0, to.toPoint()); }
    void release(QPointF at) { QTest::touchEvent(viewport(), device()).release(0, at.toPoint()); }
    // Press, move by each vertical step in turn, a frame apart, and lift where the last ended.
    QPointF drag(QPointF from, const QList<qreal> &steps)
    {
        press(from);
        QPointF at = from;
        for (qreal dy : steps) {
            at.ry() += dy;
            move(at);
        }
        release(at);
        return at;
    }

private:
    [[nodiscard]] QWidget *viewport() const { return m_stage->viewport(); }
    static QPointingDevice *device()
    {
        static QPointingDevice *screen = QTest::createTouchDevice();
        return screen;
    }

    Stage *m_stage = nullptr;
};
