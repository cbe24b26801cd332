#pragma once

#include "platform/Bitmap.h"
#include "utils/RasterFile.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// A view of one of the application's built-in pictures, drawn as vector files and named as
// the pages ask for them ("QXHomeTabBarIcon.png" or "SpinnerAsset"; the extension is optional).
// It measures the picture's natural size and stays crisp however its ancestors scale it: the
// drawing is rendered again for the scale it is shown at. Pixel snapping is on and smoothing off
// unless the owner changes them.
class QSvgRenderer;

class LibBitmap : public Bitmap
{
    Q_OBJECT

public:
    explicit LibBitmap(const QString &name, View *parent = nullptr);
    // Rendered at once for the scale it will be shown at (and the screen's pixel ratio), so that
    // its first paint needs no second rendering.
    LibBitmap(const QString &name, qreal shownScale, View *parent = nullptr);
    // The same, through a raster kept in rasterFile: a later view of the same picture at the same
    // scale reads it instead of rendering the drawing. A file that holds anything else, or
    // cannot be read, is rendered over.
    LibBitmap(const QString &name, qreal shownScale, const QString &rasterFile,
              View *parent = nullptr);

    // What that constructor shows, made on any thread (a worker may make it while the
    // application thread does something else); shownScale is in device pixels per layout pixel
    // here, the screen's pixel ratio included.
    struct Raster
    {
        RasterFile::Entry picture; // null when the name is unknown
        bool fromFile = false;
    };
    [[nodiscard]] static Raster loadRaster(const QString &name, qreal shownScale,
                                           const QString &rasterFile);
    LibBitmap(const QString &name, const Raster &raster, View *parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    // Device pixels per layout pixel that the current picture was rendered for.
    [[nodiscard]] QSizeF renderScale() const { return m_renderScale; }
    // The picture came from the raster file instead of being rendered.
    [[nodiscard]] bool isFromRasterFile() const { return m_fromRasterFile; }

    [[nodiscard]] static bool exists(const QString &name);
    // The picture's size in layout pixels, from its drawing's view box; empty when unknown.
    [[nodiscard]] static QSizeF naturalSize(const QString &name);
    // The picture rendered into an image of that size (its natural size when size is empty);
    // a null image when the name is unknown.
    [[nodiscard]] static QImage image(const QString &name, QSize size = {});
    using Bitmap::image; // the picture this view shows now

    // Smoothing as the owner wants it; it is also on while the picture is denser than where it
    // is drawn. Call it on the LibBitmap, not through a Bitmap pointer.
    void setSmoothing(bool smooth);

protected:
    void paintContent(QPainter *painter) override;

private:
    [[nodiscard]] static QString resourcePath(const QString &name);
    [[nodiscard]] static QSizeF usableScale(QSizeF natural, QSizeF scale);
    [[nodiscard]] QSizeF usableScale(QSizeF scale) const;
    [[nodiscard]] static QSize pixelsFor(QSizeF natural, QSizeF scale);
    [[nodiscard]] static QImage render(QSvgRenderer &svg, QSize size);
    void renderFor(QSizeF scale);
    void followShownScale();
    void applySmoothing();

    QString m_name;
    QSizeF m_natural;
    QSizeF m_renderScale {1, 1};
    QSizeF m_seenMax; // scales painted at since the last look; invalid when none
    QSizeF m_seenMin;
    bool m_updateQueued = false;
    bool m_smoothingWanted = false;
    bool m_denserThanShown = false;
    bool m_fromRasterFile = false;
};
