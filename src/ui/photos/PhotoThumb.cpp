/*
 * Layers an optional picture over a white square and turns a tap into an event carrying the album
 * and photo indexes.
 */
#include "ui/photos/PhotoThumb.h"

#include "controller/Controller.h"
#include "events/PhotoWindowEvent.h"
#include "platform/Shape.h"

PhotoThumb::PhotoThumb(Controller *controller, View *picture, quint32 albumIndex,
                       quint32 photoIndex, int side, View *parent)
    : ScrollFriendlyButton(parent),
      m_controller(controller),
      m_square(new Shape),
      m_picture(picture),
      m_albumIndex(albumIndex),
      m_photoIndex(photoIndex)
{
    m_square->drawRect(QRectF(0, 0, side, side), Shape::color(0xFFFFFF));
    addChild(m_square);
    // Without a picture the white square stays as the thumbnail.
    if (m_picture)
        addChild(m_picture);
}

void PhotoThumb::click()
{
    if (!m_controller)
        return;
    // The event lives on the stack, so a listener must not keep its address after the dispatch.
    PhotoWindowEvent event(PhotoWindowEvent::SHOW, m_albumIndex, m_photoIndex);
    m_controller->dispatchEvent(event);
}
