/*
 * Hands its arguments to the TextItem constructor that takes a disclosure flag, because the arrow
 * must be chosen before that constructor draws.
 */
#pragma once

#include "ui/list/TextItem.h"

// A text row with the disclosure arrow.
class DisclosureTextItem : public TextItem
{
    Q_OBJECT

public:
    DisclosureTextItem(Model *model, Controller *controller, const QString &title,
                       const QString &page = {}, quint32 index = 0, const QVariant &params = {},
                       View *parent = nullptr)
        : TextItem(model, controller, title, page, index, params, true, parent)
    {
    }
};
