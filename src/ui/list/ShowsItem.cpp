/*
 * Builds a show row of up to three stacked lines, drawn in the constructor or deferred. The
 * deferred constructor measures the same texts through the shared Looks that draw() later makes
 * fields from, so the order of the lines, their offsets and the test for an empty date must match
 * in both places. Otherwise the row's size changes when it is drawn. The field accessors draw the
 * row first if needed.
 */
#include "ui/list/ShowsItem.h"

#include "controller/Controller.h"
#include "display/AppText.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "platform/TextField.h"
#include "ui/list/TextItem.h"

namespace {
// Colour and size from the app module.
QVariantMap lineRecord(const Model *model, const char *colorKey, const char *sizeKey,
                       qreal sizeDelta = 0)
{
    const QVariantMap app = model ? model->app() : QVariantMap();
    return {{QStringLiteral("color"), AppText::color(app, QLatin1String(colorKey))},
            {QStringLiteral("size"), AppText::fontSize(app, QLatin1String(sizeKey), sizeDelta)}};
}
} // namespace

// The place line is the only one with a size delta, passing -1 to the font size calculation.
ShowsItem::Looks::Looks(Model *model)
    : place(lineRecord(model, "tableTitleTextColor", "tableLargeFontSize", -1), Style::FIELD_TITLE),
      venue(lineRecord(model, "tableTitleTextColor", "tableMediumFontSize"), Style::FIELD_BODY),
      date(lineRecord(model, "tableSubTextColor", "tableSmallFontSize"), Style::FIELD_NOTE),
      texts(model ? TextTable(model->app()) : TextTable())
{
}

// Creates a Looks for this row alone. The fields must be set before doDraw(), because draw() reads
// them.
ShowsItem::ShowsItem(Show show, Model *model, Controller *controller, View *parent)
    : BaseListItem(model, controller, false, parent),
      m_show(std::move(show)),
      m_looks(std::make_shared<Looks>(model))
{
    hasDisclosureIcon = true;
    doDraw();
}

ShowsItem::ShowsItem(Show show, Model *model, Controller *controller, std::shared_ptr<Looks> looks,
                     View *parent)
    : BaseListItem(model, controller, Deferred(), parent),
      m_show(std::move(show)),
      m_looks(std::move(looks))
{
    // Set before deferDrawing(), which reads it to decide whether the arrow belongs in the bounds.
    hasDisclosureIcon = true;
    // What draw() makes: the three lines stacked in a block, under the anchor.
    const QPointF blockAt(TextItem::MARGIN_LEFT, MARGIN_Y());
    QRectF content(0, 0, 1, 10);
    qreal y = 0;
    const auto line = [&](TextMeasure &measure, const QString &text) {
        const QRectF bounds = measure.measure(text).bounds;
        content |= bounds.translated(blockAt + QPointF(0, y));
        y += bounds.height();
    };
    line(m_looks->place, m_show.venue().place());
    line(m_looks->venue, m_show.venue().name());
    // A show without date text gets two lines, and the row is measured without room for a third.
    if (const QString date = m_show.date(m_looks->texts); !date.isEmpty())
        line(m_looks->date, date);
    deferDrawing(content, m_looks->arrow);
}

// The cast holds because drawn() returns this very object.
const ShowsItem *ShowsItem::drawnRow() const
{
    return static_cast<const ShowsItem *>(drawn());
}

TextField *ShowsItem::placeField() const
{
    return drawnRow()->m_place;
}

TextField *ShowsItem::venueField() const
{
    return drawnRow()->m_venue;
}

TextField *ShowsItem::dateField() const
{
    return drawnRow()->m_date;
}

void ShowsItem::draw()
{
    auto *block = new View;
    block->setPos(TextItem::MARGIN_LEFT, MARGIN_Y());
    m_place = m_looks->place.field(m_show.venue().place());
    block->addChild(m_place);
    m_venue = m_looks->venue.field(m_show.venue().name());
    m_venue->setY(m_place->y() + m_place->height());
    block->addChild(m_venue);
    // When the text is empty m_date stays null, which is what dateField() then returns.
    if (const QString date = m_show.date(m_looks->texts); !date.isEmpty()) {
        m_date = m_looks->date.field(date);
        m_date->setY(m_venue->y() + m_venue->height());
        block->addChild(m_date);
    }
    addChild(block);
    // The block has to be added before this call, since the base sizes the frame from the row's
    // height.
    BaseListItem::draw();
}

void ShowsItem::click()
{
    // The whole show travels as the page parameter, with index 0.
    if (controller())
        controller()->gotoPage(PageTypes::SHOW_DETAILS, 0, QVariant::fromValue(m_show));
}
