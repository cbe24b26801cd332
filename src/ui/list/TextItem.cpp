/*
 * Draws a one-line row during construction and decides at the tap where it leads. Both
 * constructors end in the one with the disclosure flag, which stores the target and then draws.
 */
#include "ui/list/TextItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "platform/TextField.h"
#include "utils/ColorUtils.h"
#include "utils/ResizeUtil.h"

TextItem::TextItem(Model *model, Controller *controller, const QString &title, const QString &page,
                   quint32 index, const QVariant &params, View *parent)
    : TextItem(model, controller, title, page, index, params, false, parent)
{
}

TextItem::TextItem(Model *model, Controller *controller, const QString &title, const QString &page,
                   quint32 index, const QVariant &params, bool disclosure, View *parent)
    : BaseListItem(model, controller, false, parent),
      m_title(title),
      m_page(page),
      m_index(index),
      m_params(params)
{
    // The flag must be set before doDraw(), as the base adds the arrow during that call.
    hasDisclosureIcon = disclosure;
    doDraw();
}

void TextItem::draw()
{
    const QVariantMap app = model() ? model()->app() : QVariantMap();
    QVariantMap options {
        {QStringLiteral("size"),
         ResizeUtil::getResizedFontSize(app.value(QStringLiteral("tableLargeFontSize")).toReal()
                                        - 1)},
        {QStringLiteral("color"),
         ColorUtils::fromModuleColor(app.value(QStringLiteral("tableTitleTextColor")).toString())}};
    m_titleField = Style::field(m_title, Style::FIELD_TITLE, &options);
    m_titleField->setX(MARGIN_LEFT);
    addChild(m_titleField);
    // Centres the field in the row's height, then lowers it by 2: a field 6 high in the minimum
    // height of 10 lands at y 4.
    m_titleField->setY((height() - m_titleField->height()) / 2 + 2);
    BaseListItem::draw();
}

void TextItem::click()
{
    if (!controller())
        return;
    // A page wins over a link. The link is read only here, so it can be set after construction;
    // with neither, the tap does nothing.
    if (!m_page.isEmpty())
        controller()->gotoPage(m_page, m_index, m_params);
    else if (!externalLink.isEmpty())
        controller()->link(externalLink);
}
