/*
 * Queues one picture load for the view and shows the result stretched into the box, or at its own
 * size when the box is empty. The constructor appends a LoaderItem to the shared queue; onEnded
 * releases that item and hands its image to the bitmap. m_item is set only until the load ends,
 * and setDecodeBox and the destructor go by it.
 */
#include "utils/RemoteImage.h"

#include "platform/Bitmap.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"
#include "platform/Shape.h"

RemoteImage::RemoteImage(LoaderQueue *pictures, const QUrl &url, QSizeF box, View *parent)
    : View(parent), m_url(url), m_box(box), m_bitmap(new Bitmap({}, this)), m_queue(pictures)
{
    m_bitmap->setSmoothing(true);
    sizeArea();
    if (!pictures || !url.isValid() || url.isEmpty()) {
        // No failed() goes out here, since nobody can be connected yet; the owner has to ask
        // hasFailed().
        m_failed = true;
        return;
    }
    auto *item = new LoaderItem(LoaderItem::Kind::Image, url, url.toString());
    m_item = item;
    setDecodeBox(box);
    pictures->append(item);
    connect(item, &LoaderItem::completed, this, &RemoteImage::onEnded);
    connect(item, &LoaderItem::failed, this, &RemoteImage::onEnded);
    pictures->start();
}

RemoteImage::~RemoteImage()
{
    // A load still running finishes without a view; then the queue lets go of it.
    if (m_item && m_queue && !m_item->hasEnded()) {
        // The lambda runs after this view is gone, so it holds its own guarded pointer and touches
        // no member.
        QPointer<LoaderQueue> queue = m_queue;
        auto drop = [queue](LoaderItem *item) {
            if (queue)
                queue->release(item);
            item->deleteLater();
        };
        connect(m_item, &LoaderItem::completed, m_queue, drop);
        connect(m_item, &LoaderItem::failed, m_queue, drop);
    }
}

// Leaves the decode request alone: a larger box stretches the pixels already asked for.
void RemoteImage::setBox(QSizeF box)
{
    m_box = box;
    sizeArea();
}

void RemoteImage::setDecodeBox(QSizeF box)
{
    if (!m_item || m_item->hasEnded())
        return;
    PictureDecode::Request request = m_item->pictureRequest();
    request.box = PictureDecode::devicePixels(box);
    request.fit = request.box.isEmpty() ? PictureDecode::Fit::Natural : PictureDecode::Fit::Stretch;
    m_item->setPictureRequest(request);
}

void RemoteImage::sizeArea()
{
    if (m_box.isEmpty())
        return;
    m_bitmap->setDrawSize(m_box);
    if (!m_area) {
        m_area = new Shape;
        addChildAt(m_area, 0);
    }
    m_area->clear();
    m_area->drawRect(QRectF(QPointF(0, 0), m_box), Shape::color(0, 0));
}

void RemoteImage::onEnded(LoaderItem *item)
{
    if (m_queue)
        m_queue->release(item);
    // Deferred, because the item is still emitting the signal that led here and its image is read
    // below.
    item->deleteLater();
    m_item = nullptr;
    const QImage image = item->isLoaded() ? item->image() : QImage();
    if (image.isNull()) {
        m_failed = true;
        Q_EMIT failed();
        return;
    }
    if (!m_box.isEmpty())
        m_bitmap->setDrawSize(m_box);
    m_bitmap->setImage(image);
    m_loaded = true;
    Q_EMIT complete();
}
