#include "ui/list/SitesItem.h"

#include "utils/TextUtils.h"

SitesItem::SitesItem(Model *model, Controller *controller, const QString &title,
                     const QString &link, View *parent)
    : DisclosureTextItem(model, controller, TextUtils::ucWords(title), {}, 0, {}, parent)
{
    // Without a target page, a tap opens the link through the controller.
    externalLink = link;
}
