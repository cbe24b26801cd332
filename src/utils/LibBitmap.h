#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// The application's built-in pictures, drawn as vector files and named as the pages ask for
// them ("QXHomeTabBarIcon.png" or "SpinnerAsset"; the extension is optional).
class LibBitmap
{
public:
    [[nodiscard]] static bool exists(const QString &name);
    // The picture's size in layout pixels, from its drawing's view box; empty when unknown.
    [[nodiscard]] static QSizeF naturalSize(const QString &name);
    // The picture rendered into an image of that size (its natural size when size is empty);
    // a null image when the name is unknown.
    [[nodiscard]] static QImage image(const QString &name, QSize size = {});

private:
    [[nodiscard]] static QString resourcePath(const QString &name);
};
