#pragma once

#include <QAbstractAnimation>

#include <functional>

// Calls back once per animation frame while running; driven by Qt's animation timer, so tests
// that drive animation time drive it too.
class FrameTicker : public QAbstractAnimation
{
    Q_OBJECT

public:
    explicit FrameTicker(std::function<void()> tick, QObject *parent = nullptr)
        : QAbstractAnimation(parent), m_tick(std::move(tick))
    {
    }
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_tick(); }

private:
    std::function<void()> m_tick;
};
