#pragma once

#include "events/EventDispatcher.h"

#include <QList>

class Controller;

// The listeners one owner registers on a controller, removed together when the owner goes.
// Without a controller of its own it uses the process-wide one, looked up on first use.
class ControllerListeners
{
public:
    explicit ControllerListeners(Controller *controller = nullptr);
    ~ControllerListeners();

    ControllerListeners(const ControllerListeners &) = delete;
    ControllerListeners &operator=(const ControllerListeners &) = delete;

    [[nodiscard]] Controller *controller();
    void listen(const QString &type, EventDispatcher::Listener listener);

private:
    Controller *m_controller = nullptr;
    bool m_ownController = false;
    QList<EventDispatcher::ListenerId> m_ids;
};
