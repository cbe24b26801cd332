#pragma once

#include "platform/View.h"

#include <memory>

// The busy mark: the built-in spinner picture centred on the origin, turning while on screen.
class Spinner : public View
{
    Q_OBJECT

public:
    // Degrees turned on every display frame.
    static constexpr qreal STEP = -10;

    explicit Spinner(View *parent = nullptr);
    ~Spinner() override;

private:
    void startTurning();
    void stopTurning();

    // Receives the stage's frames while the spinner is on screen. Dropping it ends the
    // connection without a disconnect, which the stage's frame bookkeeping cannot take from
    // inside a scene change.
    std::unique_ptr<QObject> m_frameReceiver;
};
