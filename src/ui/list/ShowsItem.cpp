#include "ui/list/ShowsItem.h"

#include "controller/Controller.h"
#include "display/AppText.h"
#include "display/Style.h"
#include "model/Model.h"
#include "pages/abstract/PageTypes.h"
#include "platform/TextField.h"
#include "ui/list/TextItem.h"

ShowsItem::ShowsItem(Show show, Model *model, View *parent)
    : BaseListItem(model, false, parent), m_show(std::move(show)), m_model(model)
{
    hasDisclosureIcon = true;
    const QVariantMap app = model ? model->app() : QVariantMap();
    const quint32 title = AppText::color(app, QStringLiteral("tableTitleTextColor"));

    auto *block = new View;
    block->setPos(TextItem::MARGIN_LEFT, MARGIN_Y());
    m_place = AppText::field(placeText(m_show.venue()), Style::FIELD_TITLE, title,
                             AppText::fontSize(app, QStringLiteral("tableLargeFontSize"), -1));
    block->addChild(m_place);
    m_venue = AppText::field(m_show.venue().name(), Style::FIELD_BODY, title,
                             AppText::fontSize(app, QStringLiteral("tableMediumFontSize")));
    m_venue->setY(m_place->y() + m_place->height());
    block->addChild(m_venue);
    if (!m_show.date().isEmpty()) {
        m_date = AppText::field(m_show.date(), Style::FIELD_NOTE,
                                AppText::color(app, QStringLiteral("tableSubTextColor")),
                                AppText::fontSize(app, QStringLiteral("tableSmallFontSize")));
        m_date->setY(m_venue->y() + m_venue->height());
        block->addChild(m_date);
    }
    addChild(block);
    doDraw();
}

QString ShowsItem::placeText(const Venue &venue)
{
    QStringList parts;
    for (const QString &part : {venue.city(), venue.state()}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

void ShowsItem::click()
{
    if (m_model && m_model->controller())
        m_model->controller()->gotoPage(PageTypes::SHOW_DETAILS, 0, QVariant::fromValue(m_show));
}
