/*
 * Turns a view's touch signals into virtual hooks that subclasses override. One list of
 * connections lasts while the button listens; a second is made on each press and follows the
 * stage, so upHandler runs wherever the touch ends. Disabling drops both.
 */
#include "ui/GenericButton.h"

#include "platform/Stage.h"

GenericButton::GenericButton(View *parent) : GenericButton(parent, true) { }

GenericButton::GenericButton(View *parent, bool listening) : View(parent)
{
    setAccessibleRole(QAccessible::Button);
    setTouchTarget(true);
    setMouseChildren(false);
    if (listening)
        toggleListeners(true);
}

GenericButton::~GenericButton()
{
    disconnectAll(m_outsideListeners);
}

void GenericButton::setEnabled(bool enabled)
{
    // The flag starts true, so on a button built without listening, setEnabled(true) returns here
    // and connects nothing.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setTouchTarget(enabled);
    toggleListeners(enabled);
}

void GenericButton::clickHandler(QPointF) { }

void GenericButton::downHandler(QPointF stagePos)
{
    m_scrollY = stagePos.y();
    // An override that skips this base call gets no upHandler for the touch.
    toggleOutsideListeners(true);
    m_hasScrolled = false;
}

void GenericButton::upHandler(QPointF)
{
    toggleOutsideListeners(false);
}

void GenericButton::overHandler() { }

void GenericButton::outHandler()
{
    // Lifting also emits touchOut, so the flag stays set until the next press clears it.
    m_hasScrolled = true;
}

void GenericButton::toggleListeners(bool on)
{
    // Dropped first, so that repeated calls don't run a hook twice per signal.
    disconnectAll(m_listeners);
    if (!on) {
        toggleOutsideListeners(false);
        return;
    }
    m_listeners << connect(this, &View::tap, this, [this](QPointF p) { clickHandler(p); })
                << connect(this, &View::touchBegin, this, [this](QPointF p) { downHandler(p); })
                << connect(this, &View::touchOver, this, [this] { overHandler(); })
                << connect(this, &View::touchOut, this, [this] { outHandler(); });
}

void GenericButton::toggleOutsideListeners(bool on)
{
    disconnectAll(m_outsideListeners);
    Stage *stage = this->stage();
    if (!on || !stage)
        return;
    addOutsideListener(connect(stage, &Stage::touchEnd, this, [this](QPointF p) { upHandler(p); }));
}

void GenericButton::addOutsideListener(QMetaObject::Connection connection)
{
    // Connections added here end with the current watch, together with the stage's.
    m_outsideListeners << connection;
}

void GenericButton::disconnectAll(QList<QMetaObject::Connection> &connections)
{
    for (const auto &c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}
