/*
 * Builds the whole screen once, in the constructor: a page-sized fill first, so that the label and
 * spinner added later draw over it.
 */
#include "display/PageLoadingScreen.h"

#include "display/Style.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "pages/abstract/BasePage.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "ui/Spinner.h"
#include "utils/ColorUtils.h"

PageLoadingScreen::PageLoadingScreen(Model *model, View *parent) : View(parent)
{
    auto *fill = new Shape;
    fill->drawRect(QRectF(0, 0, BasePage::currentWidth(), BasePage::currentHeight()),
                   ColorUtils::toQColor(Style(model).bgColor()));
    addChild(fill);

    // These keys win over the body style's, so its multiline true gives way to false; the style
    // supplies the rest.
    QVariantMap options {{QStringLiteral("multiline"), false},
                         {QStringLiteral("color"),
                          ColorUtils::fromModuleColor(
                              model->app().value(QStringLiteral("subTextColor")).toString())}};
    m_label = Style::field(TextTable(model->app()).text(LABEL), Style::FIELD_BODY, &options);
    m_label->setPos(BasePage::currentWidth() / 2 - m_label->width() / 2, LABEL_TOP);
    addChild(m_label);

    m_spinner = new Spinner;
    // Needs the label placed first: with its left edge at 100 and a spinner 20 wide, the centre
    // lands at 87.
    m_spinner->setPos(m_label->x() - m_spinner->width() / 2 - SPINNER_GAP, SPINNER_TOP);
    addChild(m_spinner);
}
