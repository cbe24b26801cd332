#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>

class Stage;
class View;

// Turns the stage's mouse presses into touch signals of the views under them: every touch
// target above the touched drawing hears the touch, innermost first, as events bubble up.
class TouchDispatcher
{
public:
    explicit TouchDispatcher(Stage *stage) : m_stage(stage) { }

    void press(const QPointF &pos);
    void move(const QPointF &pos);
    void release(const QPointF &pos);
    // A whole tap on the middle of the view, heard by it and the touch targets above it as a
    // finger's would be; false while a finger is down or when the view takes no touches.
    bool tap(View *view);
    // The system took the touch away: it ends where it last was, and taps nothing.
    void cancel();

    // The touch targets that take a touch at pos, innermost first.
    [[nodiscard]] QList<View *> targetsAt(const QPointF &pos) const;

private:
    using Chain = QList<QPointer<View>>;
    void rollTo(const Chain &chain);

    Stage *m_stage = nullptr;
    bool m_pressed = false;
    bool m_left = false;
    QPointF m_last; // where the touch last was
    Chain m_pressChain;
    Chain m_over;
};
