/*
 * Turns a picture's file bytes into an image ready to draw, at no more pixels than its use needs.
 * decode() reads the header, lets refusal() check it against the limits, has decodedSize() choose
 * the target, and only then reads pixels and passes them through drawable(). The functions share
 * no state; callers with logical sizes convert them with devicePixels() first, as a request's box
 * is in device pixels.
 */
#include "platform/PictureDecode.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QThreadPool>
#include <QtMath>

#include <cmath>

namespace PictureDecode {

namespace {

QSize readerSize(QImageReader &reader)
{
    const QSize size = reader.size();
    return size.isValid() ? size : QSize();
}

} // namespace

QString refusal(const Header &declared, const Request &request)
{
    const QSize header = declared.size;
    const QByteArray &format = declared.format;
    // An unreadable size is no reason to refuse: decode() goes on, and the reader reports its own
    // error if the bytes are no picture.
    if (!header.isValid())
        return {};
    if (!withinLimit(header, request.maxPixels))
        return QStringLiteral("declares %1 x %2 pixels, over the limit of %3")
            .arg(header.width())
            .arg(header.height())
            .arg(request.maxPixels);
    // With the default limits, 5000 x 4000 (20,000,000 pixels) passes as JPEG but is refused as
    // PNG, which would be held whole before scaling.
    const bool scalesWhileDecoding = format == "jpeg" || format == "jpg";
    if (!scalesWhileDecoding && !withinLimit(header, request.maxWholePixels))
        return QStringLiteral("declares %1 x %2 pixels of %3, decoded whole, over the limit of %4")
            .arg(header.width())
            .arg(header.height())
            .arg(QString::fromLatin1(format))
            .arg(request.maxWholePixels);
    return {};
}

Header readHeader(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = readerSize(reader);
    return {size.isEmpty() ? QSize() : size, reader.format()};
}

void preloadFormats(QThreadPool *pool)
{
    // Bytes no format claims: every plugin is asked, and so loaded.
    pool->start([] { (void)readHeader(QByteArrayLiteral("\0\0\0\0")); });
}

QSize headerSize(const QByteArray &bytes)
{
    return readHeader(bytes).size;
}

bool withinLimit(QSize size, qint64 maxPixels)
{
    // The product is taken in 64 bits; 100000 x 100000 would overflow an int.
    return maxPixels <= 0 || qint64(size.width()) * qint64(size.height()) <= maxPixels;
}

QSize decodedSize(QSize header, const Request &request)
{
    if (header.isEmpty() || request.fit == Fit::Natural || request.box.isEmpty())
        return header;
    const qreal w = header.width();
    const qreal h = header.height();
    const qreal sx = request.box.width() / w;
    const qreal sy = request.box.height() / h;
    QSize size = header;
    switch (request.fit) {
    case Fit::Natural:
        break;
    case Fit::Inside:
    case Fit::Cover: {
        // For 4000 x 3000 in an 800 x 800 box the ratios are 0.2 and 0.267: Inside takes the
        // smaller and gives 800 x 600, Cover the larger and gives 1067 x 800. A scale of 1 or more
        // keeps the header size, so nothing is enlarged. The 1e-6 keeps a floating-point result
        // just above 800 from rounding up to 801.
        const qreal scale = request.fit == Fit::Inside ? qMin(sx, sy) : qMax(sx, sy);
        if (scale < 1)
            size = QSize(qMax(1, qCeil(w * scale - 1e-6)), qMax(1, qCeil(h * scale - 1e-6)));
        break;
    }
    case Fit::Stretch:
        // Each side is capped on its own, so a box wider but lower than the picture reduces only
        // the height.
        size = QSize(qMin(header.width(), request.box.width()),
                     qMin(header.height(), request.box.height()));
        break;
    }
    return size.boundedTo(header);
}

// The reader's allocation limit is in whole megabytes, so the pixel limit is taken at 4 bytes a
// pixel and rounded up: 50,000,000 pixels give 191. Rounding down would turn a small limit into 0,
// which the reader takes as no limit.
QImage decode(const QByteArray &bytes, const Request &request, QString *error)
{
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QImage();
    };
    if (bytes.isEmpty())
        return refuse(QStringLiteral("no bytes"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Whatever a header claims, the decoder allocates no more than the limit allows.
    if (request.maxPixels > 0)
        reader.setAllocationLimit(int(qMin<qint64>((request.maxPixels * 4 + (1 << 20) - 1) >> 20,
                                                   std::numeric_limits<int>::max())));
    const QSize header = readerSize(reader);
    if (const QString reason = refusal({header, reader.format()}, request); !reason.isEmpty())
        return refuse(reason);
    // The scaled size must be set before read(). With an unreadable header the target is invalid
    // too, and the picture is read at its own size.
    const QSize target = decodedSize(header, request);
    if (target.isValid() && target != header)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return refuse(reader.errorString());
    return drawable(std::move(image));
}

QImage drawable(QImage image)
{
    if (image.isNull())
        return image;
    const QImage::Format drawn
        = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != drawn)
        image.convertTo(drawn);
    return image;
}

qreal deviceScale()
{
    // Without an application, or with one that has no GUI, the cast gives null and the scale is 1.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const qreal scale = app ? app->devicePixelRatio() : 1.0;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

QSize devicePixels(QSizeF logical)
{
    if (logical.isEmpty())
        return {};
    const qreal scale = deviceScale();
    // 100 logical pixels at a scale of 1.1 come out a hair above 110 in floating point; the 1e-6
    // keeps them at 110, while 50.1 still becomes 51.
    return {qCeil(logical.width() * scale - 1e-6), qCeil(logical.height() * scale - 1e-6)};
}

} // namespace PictureDecode
