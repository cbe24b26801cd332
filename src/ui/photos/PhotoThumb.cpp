/*
 * Makes the thumbnails of an album's grid and loads their pictures through one queue. grid() pairs
 * a load with a picture view for each address, wires them up, and starts the queue last. A tap
 * sends the album's and the photo's index to the controller as an event.
 */
#include "ui/photos/PhotoThumb.h"

#include "controller/Controller.h"
#include "events/PhotoWindowEvent.h"
#include "model/photos/PhotoAlbum.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "platform/Shape.h"
#include "ui/photos/SquarePicture.h"

namespace {

// Pictures of one grid at once: one network manager's worth of connections.
constexpr int GRID_LOADS = 6;

} // namespace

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
    // Added before the picture, so that it lies beneath and shows white until the picture arrives.
    addChild(m_square);
    if (m_picture)
        addChild(m_picture);
}

QList<PhotoThumb *> PhotoThumb::grid(PhotoAlbum *album, Controller *controller,
                                     QNetworkAccessManager *pictures, int side,
                                     const std::function<void()> &missed)
{
    // The album keeps the queue until its loads are done, whatever becomes of the grid.
    auto *queue = new LoaderQueue(QStringLiteral("thumbnails"), GRID_LOADS, pictures, album);
    connect(queue, &LoaderQueue::completed, queue, &QObject::deleteLater);
    QList<PhotoThumb *> list;
    const QStringList urls = album->thumbnailUrls();
    // Decoded at the thumbnail's size, in device pixels: just enough to cover its square.
    const QSize box = PictureDecode::devicePixels(QSizeF(side, side));
    for (qsizetype i = 0; i < urls.size(); ++i) {
        auto *picture = new SquarePicture(side);
        LoaderItem *item = album->pictureLoad(urls.at(i), box, PictureDecode::Fit::Cover);
        // The picture is the connection's context: if it is destroyed before the load ends, the
        // lambda is not called.
        connect(item, &LoaderItem::completed, picture,
                [picture](LoaderItem *loaded) { picture->showPicture(loaded->image()); });
        if (missed) {
            // missed is captured as a copy, because the caller's function may be gone by the time
            // a load fails.
            connect(item, &LoaderItem::failed, picture, [missed](LoaderItem *failed) {
                if (failed->failedForNow())
                    missed();
            });
        }
        queue->append(item);
        list.append(new PhotoThumb(controller, picture, album->index(), quint32(i), side));
    }
    // Started once all loads are connected and queued, so none can end unheard.
    queue->start();
    return list;
}

void PhotoThumb::click()
{
    if (!m_controller)
        return;
    // Lives on the stack: whoever handles the event must not keep a pointer to it.
    PhotoWindowEvent event(PhotoWindowEvent::SHOW, m_albumIndex, m_photoIndex);
    m_controller->dispatchEvent(event);
}
