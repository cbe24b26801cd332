/*
 * Keeps the id of each listener it registers, so that the destructor can remove them all. A
 * controller passed in therefore has to outlive this object.
 */
#include "controller/ControllerListeners.h"

#include "controller/Controller.h"

ControllerListeners::ControllerListeners(Controller *controller)
    : m_controller(controller), m_ownController(controller != nullptr)
{
}

ControllerListeners::~ControllerListeners()
{
    // A replaced process-wide controller took our listeners with it.
    if (m_controller && (m_ownController || m_controller == Controller::instance())) {
        for (const auto id : std::as_const(m_ids))
            m_controller->removeEventListener(id);
    }
}

Controller *ControllerListeners::controller()
{
    // Looked up here rather than in the constructor: an owner that never gets this far leaves the
    // pointer null, and the destructor does nothing.
    if (!m_controller)
        m_controller = Controller::instance();
    return m_controller;
}

void ControllerListeners::listen(const QString &type, EventDispatcher::Listener listener)
{
    m_ids.append(controller()->addEventListener(type, std::move(listener)));
}
