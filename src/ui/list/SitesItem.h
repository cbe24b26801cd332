#pragma once

#include "ui/list/DisclosureTextItem.h"

// A row of the sites list: the site's title with every word capitalised; a tap opens the site.
class SitesItem : public DisclosureTextItem
{
    Q_OBJECT

public:
    SitesItem(Model *model, Controller *controller, const QString &title, const QString &link,
              View *parent = nullptr);

    [[nodiscard]] QString link() const { return externalLink; }
};
