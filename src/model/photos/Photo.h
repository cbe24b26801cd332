#pragma once

#include "platform/PictureDecode.h"
#include "platform/View.h"

#include <QPointer>
#include <QUrl>

class Bitmap;
class LoaderItem;
class PhotoMemory;
class QNetworkAccessManager;

// A full-size photo, loaded when the viewer first shows it. The picture comes through the
// network manager of pictures, whose disk cache keeps it; in memory it stays as long as the
// photo memory allows, and is decoded again from disk when it was dropped. It is decoded to fit
// the box it is shown in (the screen, in device pixels), never larger than it is; a photo whose
// header declares more pixels than the limit is refused without decoding.
class Photo : public View
{
    Q_OBJECT

public:
    // A file larger than maxBytes is refused as it arrives (0: no limit).
    Photo(QUrl url, QNetworkAccessManager *network, PhotoMemory *memory,
          PictureDecode::Request decode = {}, qint64 maxBytes = 0);
    ~Photo() override;

    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] bool hasStarted() const { return m_started; }
    // The picture is in the view now.
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] Bitmap *picture() const { return m_picture; }
    [[nodiscard]] qint64 decodedBytes() const;
    // What the photo holds in memory: its pixels, and the encoded bytes of a load under way
    // (none once decoded). The photo memory counts this.
    [[nodiscard]] qint64 heldBytes() const;
    [[nodiscard]] PictureDecode::Request decodeRequest() const { return m_decode; }

    // Announces doneLoading() once per call: at once when the picture is in the view, otherwise
    // when it arrives. Without a URL nothing happens. A load the network failed starts again.
    void load();
    // Lets go of the decoded picture; the next load() decodes it again.
    void release();

Q_SIGNALS:
    void doneLoading();

private:
    void onArrived(LoaderItem *item);
    void onFailed(LoaderItem *item);

    QUrl m_url;
    PictureDecode::Request m_decode;
    qint64 m_maxBytes = 0;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<PhotoMemory> m_memory;
    Bitmap *m_picture = nullptr;
    LoaderItem *m_loader = nullptr;
    int m_waiting = 0;
    bool m_started = false;
    bool m_loaded = false;
    bool m_failed = false;
};
