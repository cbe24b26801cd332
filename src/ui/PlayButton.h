#pragma once

#include "platform/View.h"
#include "ui/BarButtonArt.h"

class Shape;

// The title bar's play symbol, embossed by an inner bevel and a light drop shadow. A clear pad
// around it gives the finger a target larger than the symbol.
class PlayButton : public View
{
    Q_OBJECT

public:
    static constexpr qreal PAD_WIDTH = 30;
    static constexpr qreal SYMBOL_WIDTH = 17;
    static constexpr qreal SYMBOL_HEIGHT = 20;

    explicit PlayButton(const ArtPlacement &art = {}, View *parent = nullptr);

    [[nodiscard]] Shape *picture() const { return m_picture; }

private:
    Shape *m_picture = nullptr;
};
