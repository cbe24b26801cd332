/*
 * Decides whether a touch ends as a click or is dropped. toggleOutsideListeners(true) calls down()
 * and listens to the stage; a touch that ends goes to upHandler(), one that leaves goes to
 * moveHandler(), and both switch the listening off first.
 */
#include "ui/ScrollFriendlyButton.h"

#include "platform/Stage.h"

#include <QtMath>

ScrollFriendlyButton::ScrollFriendlyButton(View *parent) : GenericButton(parent) { }

ScrollFriendlyButton::ScrollFriendlyButton(View *parent, bool listening)
    : GenericButton(parent, listening)
{
}

void ScrollFriendlyButton::upHandler(QPointF stagePos)
{
    toggleOutsideListeners(false);
    if (!m_hasScrolled && qAbs(stagePos.y() - m_scrollY) < CLICK_TOLERANCE) {
        click();
        Q_EMIT clicked();
    }
}

void ScrollFriendlyButton::toggleOutsideListeners(bool on)
{
    // Read before the base call ends the watching, so that up() runs only for a press that was
    // under way.
    const bool wasWatching = isWatchingOutside();
    GenericButton::toggleOutsideListeners(false);
    if (!on) {
        if (wasWatching)
            up();
        return;
    }
    Stage *stage = this->stage();
    if (!stage)
        return;
    down();
    addOutsideListener(connect(stage, &Stage::touchEnd, this, [this](QPointF p) { upHandler(p); }));
    addOutsideListener(connect(stage, &Stage::touchLeave, this, [this] { moveHandler(); }));
}

void ScrollFriendlyButton::moveHandler()
{
    toggleOutsideListeners(false);
    removeHighlight();
}
