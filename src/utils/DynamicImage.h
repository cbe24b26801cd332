#pragma once

#include "platform/View.h"

#include <QVariantMap>

#include <functional>
#include <memory>

class Bitmap;
class BitmapSource;
class LocalContent;

// Shows the picture named by a qxconfig:/// content URL. The picture is loaded by the content
// store's local content queue, so it shows once the store loads its content; until then, and
// for good when it cannot be loaded or there is no store, the view is empty. Its pixels are
// decoded once it comes into view (see BitmapSource).
class DynamicImage : public View
{
    Q_OBJECT

public:
    // options: "width" and "height" draw the picture into a box of that size (one alone keeps
    // the picture's proportions), "smoothing" smooths it when stretched. onComplete runs once the
    // picture has arrived, before complete() goes out.
    DynamicImage(LocalContent *store, const QString &contentUrl, QVariantMap options = {},
                 std::function<void()> onComplete = {}, View *parent = nullptr);
    // Shows lead's picture, with lead's options: at once if it has arrived, else when it does.
    // Many views of one picture then cost one queued load and one decode.
    explicit DynamicImage(const DynamicImage *lead, View *parent = nullptr);

    [[nodiscard]] QString contentUrl() const { return m_contentUrl; }
    [[nodiscard]] QVariantMap options() const { return m_options; }
    // The loader's picture view, the only child; empty until the picture arrives.
    [[nodiscard]] Bitmap *bitmap() const { return m_bitmap; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    void complete();

private:
    void show(std::shared_ptr<BitmapSource> picture);

    QString m_contentUrl;
    QVariantMap m_options;
    std::function<void()> m_onComplete;
    Bitmap *m_bitmap = nullptr;
    bool m_loaded = false;
};
