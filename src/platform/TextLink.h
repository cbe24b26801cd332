#pragma once

#include "platform/View.h"

class TextField;

// One link of a text field's formatted text, as assistive technology and the keyboard reach it:
// named by its text, drawn by the field (it only covers the link's first line), pressed as a tap
// on it would be.
class TextLink : public View
{
    Q_OBJECT

public:
    TextLink(TextField *field, QString address, const QString &text, const QRectF &area);

    [[nodiscard]] QString address() const { return m_address; }

    [[nodiscard]] bool isAccessiblePressable() const override;
    bool accessiblePress() override;

protected:
    QRectF contentBounds() const override { return m_area; }

private:
    TextField *m_field = nullptr;
    QString m_address;
    QRectF m_area;
};
