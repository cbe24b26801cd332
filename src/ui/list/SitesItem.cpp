#include "ui/list/SitesItem.h"

#include "utils/TextUtils.h"

SitesItem::SitesItem(Model *model, const QString &title, const QString &link, View *parent)
    : DisclosureTextItem(model, TextUtils::ucWords(title), {}, 0, {}, parent)
{
    // Without a target page, a tap opens the link through the store's controller.
    externalLink = link;
}
