#pragma once

#include "ui/list/BaseListItem.h"

#include <QList>

class TextField;

// A row of a feed: a picture at the left and, right of it, a column of text fields one under
// the other.
class FeedItem : public BaseListItem
{
    Q_OBJECT

public:
    [[nodiscard]] View *textColumn() const { return m_column; }

protected:
    using BaseListItem::BaseListItem;

    // Puts the picture at position and the fields in a column to its right, spacing between
    // one field's text and the next.
    void layOut(View *picture, QPointF position, const QList<TextField *> &fields, qreal spacing);

    View *m_picture = nullptr;
    View *m_column = nullptr;
};
