#pragma once

#include "platform/View.h"

#include <QPointer>
#include <QSizeF>
#include <QUrl>

class Bitmap;
class LoaderItem;
class LoaderQueue;
class Shape;

// A picture named by an outside service's answer, loaded over HTTP through the shared picture
// queue and shown stretched into a box; empty until it arrives and for good when it cannot be
// loaded. A view with a box measures the box from the start; with an empty box the picture shows
// at its own size. The picture is decoded no larger than its box at the screen's device pixels,
// and refused without decoding when its header declares more than PictureDecode's pixel limit.
class RemoteImage : public View
{
    Q_OBJECT

public:
    RemoteImage(LoaderQueue *pictures, const QUrl &url, QSizeF box = {}, View *parent = nullptr);
    ~RemoteImage() override;

    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] Bitmap *bitmap() const { return m_bitmap; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool hasFailed() const { return m_failed; }
    // Stretches the picture into a new box.
    void setBox(QSizeF box);
    // The box the picture will be shown in once it arrives, for a view that measures nothing
    // until then: the picture is decoded no larger than it. A view with a box decodes for that
    // box; call this before the picture arrives.
    void setDecodeBox(QSizeF box);

Q_SIGNALS:
    void complete();
    void failed();

private:
    void onEnded(LoaderItem *item);
    void sizeArea();

    QUrl m_url;
    QSizeF m_box;
    Shape *m_area = nullptr;
    Bitmap *m_bitmap = nullptr;
    QPointer<LoaderQueue> m_queue;
    QPointer<LoaderItem> m_item;
    bool m_loaded = false;
    bool m_failed = false;
};
