/*
 * Notes where a touch begins and, when the tap that follows ends less than 10 from there on both
 * axes, emits the field's linkActivated with the address. An assistive press emits the same signal
 * directly, once the link is on a stage, pressable and reachable there.
 */
#include "platform/TextLink.h"

#include "platform/Stage.h"
#include "platform/TextField.h"

TextLink::TextLink(TextField *field, QString address, const QString &text, QList<QRectF> lines)
    : View(field), m_field(field), m_address(std::move(address)), m_lines(std::move(lines))
{
    for (const QRectF &line : std::as_const(m_lines))
        m_area |= line;
    setAccessibleRole(QAccessible::Link);
    setAccessibleName(text.simplified());
    setTouchTarget(true);
    connect(this, &View::touchBegin, this, [this](QPointF stagePos) { m_pressAt = stagePos; });
    connect(this, &View::tap, this, [this](QPointF stagePos) {
        // A drag that scrolled the text is no tap on the link.
        constexpr qreal TOLERANCE = 10;
        const QPointF moved = stagePos - m_pressAt;
        if (qAbs(moved.x()) < TOLERANCE && qAbs(moved.y()) < TOLERANCE)
            Q_EMIT m_field->linkActivated(m_address);
    });
}

bool TextLink::hitsContent(const QPointF &point) const
{
    // Each line's box is tested alone: for a link wrapped over two lines, m_area also covers text
    // beside them that is not the link.
    return std::any_of(m_lines.cbegin(), m_lines.cend(),
                       [&point](const QRectF &line) { return line.contains(point); });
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
