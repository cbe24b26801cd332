#pragma once

#include "platform/View.h"

#include <QList>
#include <QMetaObject>

// Base of the buttons pages build: one touch target whose parts take no touches of their own.
// Subclasses react through the hooks; owners of a plain button listen for its taps.
class GenericButton : public View
{
    Q_OBJECT

public:
    explicit GenericButton(View *parent = nullptr);
    ~GenericButton() override;

    // A disabled button takes no touches, so they reach whatever lies below it.
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

protected:
    // listening false: the button takes touches only once toggleListeners(true) runs.
    GenericButton(View *parent, bool listening);

    virtual void clickHandler(QPointF stagePos);
    virtual void downHandler(QPointF stagePos);
    virtual void upHandler(QPointF stagePos);
    virtual void overHandler();
    virtual void outHandler();

    // Tap, touch begin, roll-on and roll-off; removing them also ends any watch of the screen.
    void toggleListeners(bool on);
    // Watches the whole screen for the end of the current touch; only while on the stage.
    virtual void toggleOutsideListeners(bool on);
    [[nodiscard]] bool isWatchingOutside() const { return !m_outsideListeners.isEmpty(); }
    void addOutsideListener(QMetaObject::Connection connection);

    bool m_enabled = true;
    bool m_hasScrolled = false;
    qreal m_scrollY = 0;

private:
    static void disconnectAll(QList<QMetaObject::Connection> &connections);

    QList<QMetaObject::Connection> m_listeners;
    QList<QMetaObject::Connection> m_outsideListeners;
};
