#include "display/ShowDetailsContainer.h"

#include "controller/Controller.h"
#include "display/AppText.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "model/shows/ShowCalendar.h"
#include "platform/TextField.h"
#include "ui/GradientButton.h"
#include "ui/ScrollFriendlyButton.h"
#include "ui/list/AddToCalendarItem.h"
#include "ui/list/TextItem.h"
#include "utils/ResizeUtil.h"

#include <memory>

namespace {
qreal sh(qreal v)
{
    return ResizeUtil::getResizedHeightDimension(v);
}

qreal sw(qreal v)
{
    return ResizeUtil::getResizedWidthDimension(v);
}

qreal bottom(const View *view)
{
    return view->y() + view->height();
}
} // namespace

ShowDetailsContainer::ShowDetailsContainer(Show show, Model *model, Controller *controller)
    : m_show(std::move(show)), m_model(model), m_controller(controller)
{
    buildListItems();
}

ShowDetailsContainer::~ShowDetailsContainer()
{
    // A row still in a list leaves it as it goes.
    qDeleteAll(m_listItems);
}

TextTable ShowDetailsContainer::textTable() const
{
    return m_model ? TextTable(m_model->app()) : TextTable();
}

void ShowDetailsContainer::buildListItems()
{
    m_information = makeInformationRow();
    m_listItems.append(m_information);
    const QString mapsHost = m_model ? m_model->settings().mapsHost : QString();
    const TextTable texts = textTable();
    for (TextItem *row :
         {makeLinkRow(texts.text(QStringLiteral("Show Map")), m_show.mapLink(mapsHost)),
          makeLinkRow(texts.text(QStringLiteral("Website")), m_show.venue().url())}) {
        if (row)
            m_listItems.append(row);
    }
    if (ShowCalendar::canAdd(m_show))
        m_listItems.append(new AddToCalendarItem(m_model, m_controller, m_show));
}

BaseListItem *ShowDetailsContainer::makeInformationRow()
{
    const QVariantMap app = m_model ? m_model->app() : QVariantMap();
    const quint32 textColor = AppText::color(app, QStringLiteral("textColor"));
    const quint32 subTextColor = AppText::color(app, QStringLiteral("subTextColor"));
    const qreal medium = AppText::fontSize(app, QStringLiteral("mediumFontSize"));
    const qreal small = AppText::fontSize(app, QStringLiteral("smallFontSize"));

    auto *block = new View;
    block->setX(TextItem::MARGIN_LEFT);
    qreal top = sh(8);
    if (const QString date = m_show.date(textTable()); !date.isEmpty()) {
        m_dateField = AppText::field(date, Style::FIELD_TITLE, textColor, medium);
        m_dateField->setY(top);
        block->addChild(m_dateField);
        top = bottom(m_dateField) + sh(8);
    }
    TextField *name = AppText::field(m_show.venue().name(), Style::FIELD_TITLE, textColor, medium);
    name->setY(top);
    block->addChild(name);
    m_addressField = AppText::field(m_show.fullAddress(), Style::FIELD_BODY, subTextColor, small);
    m_addressField->setY(bottom(name) + sh(8));
    block->addChild(m_addressField);
    if (!m_show.description().isEmpty()) {
        // Underlined, so that a fan can tell the links from the text around them.
        m_descriptionField = AppText::field(
            m_show.description(), Style::FIELD_BODY, subTextColor, small,
            {{QStringLiteral("html"), true},
             {QStringLiteral("styleSheet"), QStringLiteral("a { text-decoration: underline; }")}});
        m_descriptionField->setY(bottom(m_addressField) + sh(6));
        // Its links open as every other link of the application does.
        m_descriptionField->setLinksActive(true);
        QObject::connect(m_descriptionField, &TextField::linkActivated, m_descriptionField,
                         [controller = m_controller](const QString &address) {
                             if (controller)
                                 controller->link(address);
                         });
        block->addChild(m_descriptionField);
    }

    auto *row = new BaseListItem(m_model, m_controller, false);
    row->isButton = false;
    row->addChild(block);
    if (!m_show.link().isEmpty())
        addTicketButton(row, block);
    row->doDraw();
    // Not a button itself, but the ticket button inside takes touches.
    row->setMouseChildren(true);
    return row;
}

void ShowDetailsContainer::addTicketButton(BaseListItem *row, const View *block)
{
    const QString label = textTable().text(QStringLiteral("Purchase Tickets"));
    // The label wraps at the button's width and its size follows the screen's height: on a
    // screen taller than the reference shape it outgrows sw(125), so the button widens to
    // keep it on one line.
    QVariantMap oneLine {{QStringLiteral("size"), ResizeUtil::getResizedFontSize(14)},
                         {QStringLiteral("multiline"), false}};
    const std::unique_ptr<TextField> probe(Style::field(label, Style::FIELD_BODY, &oneLine));
    m_ticketButton = new GradientButton(qMax(sw(125), probe->width() + sh(16)), sh(35), label);
    m_ticketButton->setPos((block->width() - m_ticketButton->width()) / 2 + TextItem::MARGIN_LEFT,
                           block->height() + BaseListItem::MARGIN_Y() + sh(10));
    row->addChild(m_ticketButton);
    // Opens on a touch that began and ended on the button, unless it scrolled the list on the
    // way, as list buttons do.
    QObject::connect(m_ticketButton, &View::touchBegin, m_ticketButton,
                     [this](QPointF pos) { m_pressY = pos.y(); });
    QObject::connect(m_ticketButton, &View::tap, m_ticketButton, [this](QPointF pos) {
        if (qAbs(pos.y() - m_pressY) < ScrollFriendlyButton::CLICK_TOLERANCE && m_controller)
            m_controller->link(m_show.link());
    });
}

TextItem *ShowDetailsContainer::makeLinkRow(const QString &title, const QString &link) const
{
    if (link.isEmpty())
        return nullptr;
    auto *row = new TextItem(m_model, m_controller, title);
    row->externalLink = link;
    return row;
}
