#pragma once

#include "ui/GenericButton.h"

// A button inside a touch-scrolled list: shows a press look while the finger is down and clicks
// only when the finger neither left it nor travelled vertically, so a drag that scrolls the list
// never opens anything.
class ScrollFriendlyButton : public GenericButton
{
    Q_OBJECT

public:
    // Screen pixels, never scaled; a move of exactly this much already cancels the click.
    static constexpr qreal CLICK_TOLERANCE = 10;

    explicit ScrollFriendlyButton(View *parent = nullptr);

Q_SIGNALS:
    // After click(): for owners of a row that carries out no action of its own.
    void clicked();

protected:
    // listening false: see GenericButton.
    ScrollFriendlyButton(View *parent, bool listening);

    virtual void down() { }
    virtual void up() { }
    virtual void click() { }
    virtual void removeHighlight() { }

    void upHandler(QPointF stagePos) override;
    void toggleOutsideListeners(bool on) override;
    // The touch rolled off the screen: the press is abandoned.
    void moveHandler();
};
