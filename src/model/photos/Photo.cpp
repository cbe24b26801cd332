#include "model/photos/Photo.h"

#include "model/photos/PhotoMemory.h"
#include "platform/Bitmap.h"
#include "platform/LoaderItem.h"

Photo::Photo(QUrl url, QNetworkAccessManager *network, PhotoMemory *memory,
             PictureDecode::Request decode, qint64 maxBytes)
    : m_url(std::move(url)),
      m_decode(decode),
      m_maxBytes(maxBytes),
      m_network(network),
      m_memory(memory),
      m_picture(new Bitmap({}, this))
{
    m_picture->setSmoothing(true);
}

Photo::~Photo()
{
    if (m_memory)
        m_memory->forget(this);
}

qint64 Photo::decodedBytes() const
{
    return m_picture->image().sizeInBytes();
}

qint64 Photo::heldBytes() const
{
    return decodedBytes() + (m_loader ? m_loader->content().size() : 0);
}

void Photo::load()
{
    if (m_url.isEmpty() || m_failed)
        return;
    if (m_loaded) {
        if (m_memory)
            m_memory->keep(this);
        Q_EMIT doneLoading();
        return;
    }
    ++m_waiting;
    if (m_loader)
        return;
    m_started = true;
    m_loader = new LoaderItem(LoaderItem::Kind::Image, m_url, m_url.toString(), this);
    // A photo seen before comes back from the disk cache without a request.
    m_loader->setPreferCache(true);
    m_loader->setPictureRequest(m_decode);
    m_loader->setMaxBytes(m_maxBytes);
    connect(m_loader, &LoaderItem::completed, this, &Photo::onArrived);
    connect(m_loader, &LoaderItem::failed, this, &Photo::onFailed);
    m_loader->load(m_network);
}

void Photo::release()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    m_picture->setImage({});
}

void Photo::onArrived(LoaderItem *item)
{
    m_picture->setImage(item->image());
    m_loader = nullptr;
    // The loader holds the encoded and the decoded picture: neither is needed any more.
    item->deleteLater();
    m_loaded = true;
    if (m_memory)
        m_memory->keep(this);
    // The count is cleared before the first signal, so a slot that calls release() and load()
    // starts a new count without disturbing this loop.
    for (int waiting = std::exchange(m_waiting, 0); waiting > 0; --waiting)
        Q_EMIT doneLoading();
}

void Photo::onFailed(LoaderItem *item)
{
    m_loader = nullptr;
    m_waiting = 0;
    // A photo the network could not bring for now is asked for again when it is next shown;
    // one refused for its size, or answered with something unusable, is not.
    m_failed = !item->failedForNow();
    item->deleteLater();
}
