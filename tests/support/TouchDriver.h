#pragma once

// Single touches through the real stage: mouse events on its viewport, in stage coordinates.

#include "platform/Stage.h"

#include <QTest>

class TouchDriver
{
public:
    explicit TouchDriver(Stage *stage) : m_stage(stage) { }

    void press(QPointF at) { QTest::mousePress(viewport(), Qt::LeftButton, {}, at.toPoint()); }
    void move(QPointF to) { QTest::mouseMove(viewport(), to.toPoint()); }
    void release(QPointF at) { QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at.toPoint()); }
    // Press, move by each vertical step in turn, release where the last step ended.
    QPointF drag(QPointF from, const QList<qreal> &steps, bool lift = true)
    {
        press(from);
        QPointF at = from;
        for (qreal dy : steps) {
            at.ry() += dy;
            move(at);
        }
        if (lift)
            release(at);
        return at;
    }

private:
    [[nodiscard]] QWidget *viewport() const { return m_stage->viewport(); }

    Stage *m_stage = nullptr;
};
