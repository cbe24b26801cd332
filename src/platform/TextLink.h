#pragma once

#include "platform/View.h"

class TextField;

// One link of a text field's formatted text: the touch target a finger taps, the object
// assistive technology and the keyboard reach, drawn by the field. It covers the boxes of the
// link's lines; a link smaller than a fingertip takes the touches around it too, as any small
// target does, over the text beside it. A tap on it, or a press, emits the field's
// linkActivated with its address.
class TextLink : public View
{
    Q_OBJECT

public:
    TextLink(TextField *field, QString address, const QString &text, QList<QRectF> lines);

    [[nodiscard]] QString address() const { return m_address; }

    [[nodiscard]] bool hitsContent(const QPointF &point) const override;
    [[nodiscard]] bool isAccessiblePressable() const override;
    bool accessiblePress() override;

protected:
    QRectF contentBounds() const override { return m_area; }

private:
    TextField *m_field = nullptr;
    QString m_address;
    QList<QRectF> m_lines; // in the field's coordinates, which are the link's
    QRectF m_area;
    QPointF m_pressAt; // where the current touch began, on the screen
};
