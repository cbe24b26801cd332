#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class QThreadPool;

// The one way a picture's file bytes become pixels in the format the screen draws without
// converting: sized from the header before any pixel is decoded, decoded no larger than the box
// it is shown in (formats that can, such as JPEG, decode at the smaller size directly), and
// refused without decoding when the header declares more pixels than the limit.
namespace PictureDecode {

// 50 megapixels: 200 MB of pixels, far beyond any photo a fan app shows.
inline constexpr qint64 DEFAULT_MAX_PIXELS = 50'000'000;
// JPEG alone decodes straight to a smaller size; any other format is decoded whole first, so
// its whole size is what it costs however small it is shown: 16 megapixels (64 MiB) at most.
inline constexpr qint64 DEFAULT_MAX_WHOLE_PIXELS = 16'777'216;

// How the picture is shown in its box.
enum class Fit {
    Natural, // at its own size: the box is ignored
    Inside, // scaled, keeping its proportions, until it fits the box
    Cover, // scaled, keeping its proportions, until it covers the box
    Stretch, // stretched into the box
};

struct Request
{
    // In device pixels; empty means the picture's own size.
    QSize box;
    Fit fit = Fit::Natural;
    // The most pixels a header may declare; 0 means no limit.
    qint64 maxPixels = DEFAULT_MAX_PIXELS;
    // The most pixels of a picture in a format decoded whole before it is scaled; 0 means no
    // limit beyond maxPixels.
    qint64 maxWholePixels = DEFAULT_MAX_WHOLE_PIXELS;
};

struct Header
{
    QSize size; // empty when the bytes hold no picture whose size can be read
    QByteArray format; // "jpeg", "png", ...
};
// What the header declares, without decoding a pixel.
[[nodiscard]] Header readHeader(const QByteArray &bytes);
// The size the header declares; empty when the bytes hold no picture whose size can be read.
[[nodiscard]] QSize headerSize(const QByteArray &bytes);
// Whether a picture of that size is within the limit (0: no limit).
[[nodiscard]] bool withinLimit(QSize size, qint64 maxPixels);
// Why a picture with this header is refused under the request's limits; empty when it is not.
[[nodiscard]] QString refusal(const Header &header, const Request &request);
// The size a picture of `header` size is decoded at for the request: never larger than the
// header, never empty for a picture that is not.
[[nodiscard]] QSize decodedSize(QSize header, const Request &request);
// The pixels, in the format drawn without converting; null, with the reason in error, when the
// bytes are not a whole picture or declare more pixels than the limit.
[[nodiscard]] QImage decode(const QByteArray &bytes, const Request &request = {},
                            QString *error = nullptr);
// The image in the format the raster engine draws without converting (premultiplied ARGB32
// with alpha, RGB32 without); unchanged when it is in it.
[[nodiscard]] QImage drawable(QImage image);

// Device pixels per logical pixel of the screen pictures are shown on (1 without a screen).
[[nodiscard]] qreal deviceScale();
// A box of logical pixels in device pixels, rounded up.
[[nodiscard]] QSize devicePixels(QSizeF logical);

// Loads the format plugins on a thread of pool: the first header read otherwise loads them all
// on its own thread while it looks for one that knows the bytes.
void preloadFormats(QThreadPool *pool);

} // namespace PictureDecode
