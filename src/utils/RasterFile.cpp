/*
 * Stores a rendered image as a fixed header followed by its raw pixel rows, and maps it back
 * without copying. write() fills the header that read() later checks field by field, and the
 * pixels are used only once the key, the dimensions, the file length and the checksum all agree.
 * The header goes out exactly as it lies in memory, so a file suits only programs with the same
 * byte order and structure layout.
 */
#include "utils/RasterFile.h"

#include "platform/Storage.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstring>
#include <memory>

namespace {

// Compared before the other fields. A change to Header needs a new value here, or files in the old
// layout would be misread.
constexpr char kMagic[8] = {'V', 'L', 'R', 'A', 'S', 'T', 'E', '1'};

struct Header
{
    // The fields fill 80 bytes without padding, which leaves the pixels behind them aligned for
    // 32-bit access.
    char magic[8];
    char key[16]; // MD5 of the caller's key
    double natural[2];
    double renderScale[2];
    qint32 width;
    qint32 height;
    qint32 bytesPerLine;
    qint32 format;
    quint64 checksum; // of the pixels
};

QByteArray keyDigest(const QByteArray &key)
{
    // An MD5 digest is 16 bytes, exactly the size of Header::key.
    return QCryptographicHash::hash(key, QCryptographicHash::Md5);
}

// A 64-bit word-wise FNV-1a: cheap over a megabyte, and any changed word changes it.
quint64 checksum(const uchar *data, qsizetype size)
{
    quint64 hash = 14695981039346656037ULL;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        // Copied because the data need not be aligned for a 64-bit read.
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 1099511628211ULL;
    }
    // The last bytes that do not fill a word are mixed in one by one.
    for (; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ULL;
    return hash;
}

} // namespace

RasterFile::Entry RasterFile::read(const QString &path, const QByteArray &key)
{
    // Mapped, not read: the pixels are used where the file's pages already are.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly) || file->size() < qint64(sizeof(Header)))
        return {};
    // The mapping lasts as long as the QFile object, which is why the image has to take that
    // object over.
    const uchar *bytes = file->map(0, file->size());
    if (!bytes)
        return {};
    Header header {};
    std::memcpy(&header, bytes, sizeof header);
    // The width is limited before it is multiplied by 4, so the product cannot overflow. QImage
    // needs rows of 32-bit pixels to start on multiples of 4 bytes.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0
        || QByteArray(header.key, sizeof header.key) != keyDigest(key)
        || header.format != QImage::Format_ARGB32_Premultiplied || header.width <= 0
        || header.height <= 0 || header.width > 16384 || header.height > 16384
        || header.bytesPerLine < header.width * 4 || header.bytesPerLine % 4 != 0)
        return {};
    const qint64 size = qint64(header.bytesPerLine) * header.height;
    const uchar *pixels = bytes + sizeof header;
    // The length is compared first, so the checksum cannot run past the end of the mapping.
    if (file->size() != qint64(sizeof header) + size || checksum(pixels, size) != header.checksum)
        return {};
    Entry entry;
    // The image keeps the file, and so the mapping, until it lets go of the pixels.
    entry.image = QImage(
        pixels, header.width, header.height, header.bytesPerLine,
        QImage::Format_ARGB32_Premultiplied,
        [](void *mapped) { delete static_cast<QFile *>(mapped); }, file.get());
    if (entry.image.isNull())
        return {};
    // Released only now: had no image been made, the unique_ptr would still close the file.
    file.release();
    entry.natural = {header.natural[0], header.natural[1]};
    entry.renderScale = {header.renderScale[0], header.renderScale[1]};
    return entry;
}

bool RasterFile::write(const QString &path, const QByteArray &key, const Entry &entry)
{
    const QImage image = entry.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    Header header {};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    const QByteArray digest = keyDigest(key);
    std::memcpy(header.key, digest.constData(), sizeof header.key);
    header.natural[0] = entry.natural.width();
    header.natural[1] = entry.natural.height();
    header.renderScale[0] = entry.renderScale.width();
    header.renderScale[1] = entry.renderScale.height();
    header.width = image.width();
    header.height = image.height();
    // Stored rather than worked out from the width, because sizeInBytes() and the reader both
    // count whole rows including their padding.
    header.bytesPerLine = int(image.bytesPerLine());
    header.format = QImage::Format_ARGB32_Premultiplied;
    header.checksum = checksum(image.constBits(), image.sizeInBytes());
    QByteArray bytes(reinterpret_cast<const char *>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return Storage::writeFile(path, bytes);
}
