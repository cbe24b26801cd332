#include "platform/BitmapSource.h"

#include <QHash>
#include <QThreadPool>

#include <vector>

namespace {

struct Registered
{
    std::weak_ptr<BitmapSource> source;
    const BitmapSource *raw = nullptr;
    qsizetype length = 0;
};

std::mutex &registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Sources by a digest of the bytes they were made from: views of one load, or of files alike,
// find the same source. The registry holds no bytes, so a decoded source holds none either.
QMultiHash<size_t, Registered> &registry()
{
    static QMultiHash<size_t, Registered> sources;
    return sources;
}

size_t digest(const QByteArray &bytes)
{
    return qHash(bytes, size_t(0x9e3779b97f4a7c15ULL)) ^ size_t(bytes.size());
}

} // namespace

BitmapSource::BitmapSource(QByteArray bytes, QSize size, qint64 maxPixels, size_t key)
    : m_key(key),
      m_size(size),
      m_maxPixels(maxPixels),
      m_bytes(std::move(bytes)),
      m_decoding([this] { return decode(); })
{
}

BitmapSource::~BitmapSource()
{
    const std::lock_guard lock(registryMutex());
    for (auto it = registry().find(m_key); it != registry().end() && it.key() == m_key; ++it) {
        if (it->raw == this) {
            registry().erase(it);
            break;
        }
    }
}

std::shared_ptr<BitmapSource> BitmapSource::fromEncoded(const QByteArray &bytes, qint64 maxPixels)
{
    if (bytes.isEmpty())
        return {};
    const size_t key = digest(bytes);
    const std::lock_guard lock(registryMutex());
    for (auto it = registry().constFind(key); it != registry().constEnd() && it.key() == key;
         ++it) {
        std::shared_ptr<BitmapSource> source = it->source.lock();
        if (!source || it->length != bytes.size())
            continue;
        const std::lock_guard sourceLock(source->m_mutex);
        // Bytes still held tell for sure; a decoded source's digest and length stand for them.
        if (source->m_bytes.isNull() || source->m_bytes.constData() == bytes.constData()
            || source->m_bytes == bytes)
            return source;
    }
    const PictureDecode::Header header = PictureDecode::readHeader(bytes);
    const QSize size = header.size;
    PictureDecode::Request limits;
    limits.maxPixels = maxPixels;
    if (size.isEmpty() || !PictureDecode::refusal(header, limits).isEmpty())
        return {};
    std::shared_ptr<BitmapSource> source(new BitmapSource(bytes, size, maxPixels, key));
    registry().insert(key, {source, source.get(), bytes.size()});
    return source;
}

int BitmapSource::registered()
{
    const std::lock_guard lock(registryMutex());
    return int(registry().size());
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
            source->m_decoding.runUnlessClaimed();
    });
}

void BitmapSource::want(QSize box, PictureDecode::Fit fit)
{
    const QSize size = PictureDecode::decodedSize(m_size, {box, fit, m_maxPixels});
    const std::lock_guard lock(m_mutex);
    if (!m_decoding.hasBegun())
        m_decodeSize = m_decodeSize.expandedTo(size);
}

QSize BitmapSource::decodeSize() const
{
    if (m_decoding.isFinished()) {
        const QImage image = m_decoding.future().result();
        if (!image.isNull())
            return image.size();
    }
    const std::lock_guard lock(m_mutex);
    return m_decodeSize.isEmpty() ? m_size : m_decodeSize;
}

void BitmapSource::prefetch()
{
    if (m_decoding.hasBegun())
        return;
    // The task holds the source while it runs, whoever lets go of it meanwhile.
    QThreadPool::globalInstance()->start(
        [self = shared_from_this()] { self->m_decoding.runUnlessClaimed(); });
}

QImage BitmapSource::image()
{
    return m_decoding.result();
}

bool BitmapSource::isDecoded() const
{
    return m_decoding.isFinished();
}

qint64 BitmapSource::encodedBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_bytes.size();
}

QImage BitmapSource::decode()
{
    QByteArray bytes;
    PictureDecode::Request request;
    {
        const std::lock_guard lock(m_mutex);
        // The decode takes the source's copy: no encoded bytes stay once it is done.
        bytes = std::exchange(m_bytes, QByteArray());
        // Asked for by size alone: the box is already fitted to the picture.
        request.box = m_decodeSize.isEmpty() ? m_size : m_decodeSize;
        request.fit = PictureDecode::Fit::Stretch;
        request.maxPixels = m_maxPixels;
    }
    QImage image = PictureDecode::decode(bytes, request);
    bytes = QByteArray();
    return image;
}
