/*
 * Adds the given picture, if there is one, as a child and puts a glow filter on the whole button
 * from touchOver until touchOut.
 */
#include "ui/GraphicButton.h"

GraphicButton::GraphicButton(View *picture, View *parent) : View(parent), m_picture(picture)
{
    // Owners name it by what it does.
    setAccessibleRole(QAccessible::Button);
    setTouchTarget(true);
    setMouseChildren(false);
    if (m_picture)
        addChild(m_picture);
    connect(this, &View::touchOver, this, [this] { setFilters({glowFilter()}); });
    connect(this, &View::touchOut, this, [this] { clearFilters(); });
}

Filter GraphicButton::glowFilter()
{
    return Filter::glow(0x0099FF, 1, 15, 15, 5, 10);
}
