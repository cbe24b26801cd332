#pragma once

#include "platform/View.h"

// A picture's shape in one flat colour: a rectangle of the colour, masked by the picture's alpha.
class MoreIcon : public View
{
    Q_OBJECT

public:
    static constexpr quint32 DEFAULT_COLOR = 0x999999;

    explicit MoreIcon(View *picture, quint32 color = DEFAULT_COLOR, View *parent = nullptr);
    explicit MoreIcon(const QImage &picture, quint32 color = DEFAULT_COLOR, View *parent = nullptr);
};
