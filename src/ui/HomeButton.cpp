/*
 * Looks up the section's module and builds a picture for each of its two URLs that is set. Touches
 * swap the two through setHighlighted(), and a tap sends the controller to the section.
 */
#include "ui/HomeButton.h"

#include "controller/Controller.h"
#include "model/Model.h"
#include "model/PageMetadata.h"
#include "utils/DynamicImage.h"

HomeButton::HomeButton(const QString &section, Model *model, Controller *controller, View *parent)
    : GenericButton(parent), section(section), m_model(model), m_controller(controller)
{
    const QVariantMap module = m_model ? m_model->moduleForPage(section) : QVariantMap();
    const QString normal = module.value(QStringLiteral("homeButtonBackgroundNormalURL")).toString();
    const QString lit
        = module.value(QStringLiteral("homeButtonBackgroundHighlightedURL")).toString();
    // Its pictures show the section; its name says it.
    QString name = module.value(QStringLiteral("navigationBarTitle")).toString();
    // The name falls back from the module's title to the page's default title, then to the section
    // itself.
    if (name.isEmpty())
        name = PageMetadata::defaultTitle(section);
    setAccessibleName(name.isEmpty() ? section : name);
    if (!normal.isEmpty()) {
        m_normal = new DynamicImage(m_model, normal);
        addChild(m_normal);
    }
    if (!lit.isEmpty()) {
        m_highlighted = new DynamicImage(m_model, lit);
        // Starts hidden, so the normal picture shows until the first touch.
        m_highlighted->setVisible(false);
        addChild(m_highlighted);
    }
}

void HomeButton::clickHandler(QPointF)
{
    if (m_controller)
        m_controller->gotoPage(section);
}

void HomeButton::overHandler()
{
    setHighlighted(true);
}

void HomeButton::outHandler()
{
    GenericButton::outHandler();
    setHighlighted(false);
}

void HomeButton::setHighlighted(bool highlighted)
{
    // Without a highlighted picture nothing is swapped; otherwise a touch would hide the normal
    // one and leave the button blank.
    if (!m_highlighted)
        return;
    m_highlighted->setVisible(highlighted);
    if (m_normal)
        m_normal->setVisible(!highlighted);
}
