#pragma once

#include "platform/View.h"

class Shape;
class TextField;

// A rounded gradient face with a centred label; lit while a touch is on it. Owners listen for
// its taps.
class GradientButton : public View
{
    Q_OBJECT

public:
    // The smallest text size a label is made down to so that it fits its face.
    static constexpr qreal MIN_LABEL_SIZE = 8;

    GradientButton(qreal width, qreal height, const QString &label = {},
                   quint32 topColor = 0x666666, quint32 bottomColor = 0x000000,
                   quint32 activeTopColor = 0xEEEEEE, quint32 activeBottomColor = 0x0099FF,
                   View *parent = nullptr);

    TextField *label = nullptr;

    [[nodiscard]] Shape *activeGradient() const { return m_activeGradient; }
    [[nodiscard]] Shape *defaultGradient() const { return m_defaultGradient; }

private:
    void setLit(bool lit);

    Shape *m_activeGradient = nullptr;
    Shape *m_defaultGradient = nullptr;
};
