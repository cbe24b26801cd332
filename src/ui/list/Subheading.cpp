/*
 * Builds a heading once, in its constructor: the title is made first because the bar behind it
 * takes its height from the title. Nothing here recomputes the layout, so later changes to the
 * title or page width leave the bar as it was.
 */
#include "ui/list/Subheading.h"

#include "display/Style.h"
#include "pages/abstract/BasePage.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "utils/ResizeUtil.h"
#include "utils/TextUtils.h"

Subheading::Subheading(const QString &title, View *parent) : View(parent)
{
    m_titleField = TextUtils::field(title,
                                    {{QStringLiteral("font"), Style::FONT},
                                     {QStringLiteral("size"), ResizeUtil::getResizedFontSize(16)},
                                     {QStringLiteral("color"), 0xFFFFFFu},
                                     {QStringLiteral("bold"), true},
                                     {QStringLiteral("embedFonts"), false}});
    m_titleField->setFilters({Filter::dropShadow(2, 45, 0x000000, 0.8, 4, 4, 1)});
    // Filtered and never changing: drawn once, then blitted while the list scrolls.
    m_titleField->setCacheStatic(true);
    m_titleField->setPos(10, ResizeUtil::getResizedHeightDimension(4));
    addChild(m_titleField);

    m_bg = new Shape;
    // A title 20 high gives a bar 28 high; these 8 pixels are not scaled, unlike the title's top
    // offset.
    m_bg->drawRect(QRectF(0, 0, BasePage::currentWidth(), m_titleField->height() + 8),
                   Shape::color(0x999999, 0.8));
    m_bg->setFilters({Filter::bevel(2, 45, 0xFFFFFF, 0.4, 0x000000, 0.4, 2, 2, 0.5, 1)});
    m_bg->setCacheStatic(true);
    // Index 0 puts the bar beneath the title, which was added earlier.
    addChildAt(m_bg, 0);
}
