#include "platform/TextLink.h"

#include "platform/Stage.h"
#include "platform/TextField.h"

TextLink::TextLink(TextField *field, QString address, const QString &text, const QRectF &area)
    : View(field), m_field(field), m_address(std::move(address)), m_area(area)
{
    setAccessibleRole(QAccessible::Link);
    setAccessibleName(text.simplified());
}

bool TextLink::isAccessiblePressable() const
{
    return m_field->linksActive();
}

bool TextLink::accessiblePress()
{
    Stage *stage = this->stage();
    if (!stage || !isAccessiblePressable() || !stage->reaches(this))
        return false;
    Q_EMIT m_field->linkActivated(m_address);
    return true;
}
