#include "platform/BitmapSource.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QThreadPool>

#include <vector>

namespace {

// As QImage::fromData reads it, in the format the screen draws without converting.
QImage decodeBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image = QImageReader(&buffer).read();
    const QImage::Format drawn
        = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (!image.isNull() && image.format() != drawn)
        image.convertTo(drawn);
    return image;
}

// The size the decode will have, from the header alone.
QSize headerSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

struct Registered
{
    QByteArray bytes; // keeps the key's data where it is
    std::weak_ptr<BitmapSource> source;
    const BitmapSource *raw = nullptr;
};

std::mutex &registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Sources by the data of the bytes they were made from: a load shared by many views hands each
// of them the same bytes.
QHash<const char *, Registered> &registry()
{
    static QHash<const char *, Registered> sources;
    return sources;
}

} // namespace

BitmapSource::BitmapSource(QByteArray bytes, QSize size)
    : m_key(bytes.constData()), m_size(size), m_bytes(std::move(bytes))
{
}

BitmapSource::~BitmapSource()
{
    const std::lock_guard lock(registryMutex());
    const auto it = registry().find(m_key);
    if (it != registry().end() && it->raw == this)
        registry().erase(it);
}

std::shared_ptr<BitmapSource> BitmapSource::fromEncoded(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const std::lock_guard lock(registryMutex());
    if (const auto known = registry().constFind(bytes.constData());
        known != registry().constEnd()) {
        if (std::shared_ptr<BitmapSource> source = known->source.lock())
            return source;
    }
    const QSize size = headerSize(bytes);
    if (size.isEmpty())
        return {};
    std::shared_ptr<BitmapSource> source(new BitmapSource(bytes, size));
    registry().insert(bytes.constData(), {bytes, source, source.get()});
    return source;
}

void BitmapSource::decodeRemaining()
{
    std::vector<std::shared_ptr<BitmapSource>> waiting;
    {
        const std::lock_guard lock(registryMutex());
        for (const Registered &entry : std::as_const(registry())) {
            std::shared_ptr<BitmapSource> source = entry.source.lock();
            if (source && !source->isDecoded())
                waiting.push_back(std::move(source));
        }
    }
    if (waiting.empty())
        return;
    // One after another: the decodes' buffers are not all held at once.
    QThreadPool::globalInstance()->start([waiting = std::move(waiting)] {
        for (const std::shared_ptr<BitmapSource> &source : waiting)
            source->decode();
    });
}

void BitmapSource::prefetch()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::Encoded)
            return;
    }
    // The task holds the source while it runs, whoever lets go of it meanwhile.
    QThreadPool::globalInstance()->start([self = shared_from_this()] { self->decode(); });
}

QImage BitmapSource::image()
{
    decode();
    std::unique_lock lock(m_mutex);
    m_decoded.wait(lock, [this] { return m_state == State::Decoded; });
    return m_image;
}

bool BitmapSource::isDecoded() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::Decoded;
}

void BitmapSource::decode()
{
    QByteArray bytes;
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::Encoded)
            return;
        m_state = State::Decoding;
        bytes = m_bytes;
    }
    QImage image = decodeBytes(bytes);
    {
        const std::lock_guard lock(m_mutex);
        m_image = std::move(image);
        m_bytes = QByteArray();
        m_state = State::Decoded;
    }
    m_decoded.notify_all();
}
