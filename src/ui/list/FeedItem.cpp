/*
 * Places a feed row's picture and stacks its text fields in a column beside it.
 */
#include "ui/list/FeedItem.h"

#include "platform/TextField.h"

void FeedItem::layOut(View *picture, QPointF position, const QList<TextField *> &fields,
                      qreal spacing)
{
    m_picture = picture;
    m_picture->setPos(position);
    addChild(m_picture);

    m_column = new View;
    m_column->setPos(position.x() + m_picture->width() + 2 * MARGIN_X(), MARGIN_Y());
    qreal y = 0;
    for (TextField *field : fields) {
        field->setY(y);
        m_column->addChild(field);
        // Texts 20 and 30 high with spacing 4 put the third field at y 58.
        y += field->textHeight() + spacing;
    }
    addChild(m_column);
}
