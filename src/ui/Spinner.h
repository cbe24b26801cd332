#pragma once

#include "platform/View.h"

#include <QMetaObject>

// The busy mark: the built-in spinner picture centred on the origin, turning while on screen.
class Spinner : public View
{
    Q_OBJECT

public:
    // Degrees turned on every display frame.
    static constexpr qreal STEP = -10;

    explicit Spinner(View *parent = nullptr);

private:
    void startTurning();
    void stopTurning();

    QMetaObject::Connection m_frame;
};
