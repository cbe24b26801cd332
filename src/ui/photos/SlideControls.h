#pragma once

#include "platform/View.h"

class GraphicButton;
class Shape;

// The viewer's strip: a dark rounded bar with a previous and a next button. Its owner listens
// for the buttons' taps and names them in the app's words.
class SlideControls : public View
{
    Q_OBJECT

public:
    static constexpr qreal WIDTH = 300;
    static constexpr qreal HEIGHT = 60;
    static constexpr qreal BUTTON_INSET = 15;

    explicit SlideControls(View *parent = nullptr);

    [[nodiscard]] GraphicButton *btnPrev() const { return m_btnPrev; }
    [[nodiscard]] GraphicButton *btnNext() const { return m_btnNext; }

private:
    Shape *m_bg = nullptr;
    GraphicButton *m_btnPrev = nullptr;
    GraphicButton *m_btnNext = nullptr;
};
