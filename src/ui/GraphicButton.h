#pragma once

#include "platform/View.h"

// A picture that glows while a touch is on it; owners listen for its taps.
class GraphicButton : public View
{
    Q_OBJECT

public:
    explicit GraphicButton(View *picture, View *parent = nullptr);

    [[nodiscard]] View *picture() const { return m_picture; }
    [[nodiscard]] static Filter glowFilter();

private:
    View *m_picture = nullptr;
};
