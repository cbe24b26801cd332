#pragma once

#include "platform/View.h"

#include <QPointer>
#include <QUrl>

class Bitmap;
class LoaderItem;
class PhotoMemory;
class QNetworkAccessManager;

// A full-size photo, loaded when the viewer first shows it. The picture comes through the
// network manager of pictures, whose disk cache keeps it; in memory it stays as long as the
// photo memory allows, and is decoded again from disk when it was dropped.
class Photo : public View
{
    Q_OBJECT

public:
    Photo(QUrl url, QNetworkAccessManager *network, PhotoMemory *memory);
    ~Photo() override;

    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] bool hasStarted() const { return m_started; }
    // The picture is in the view now.
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] Bitmap *picture() const { return m_picture; }
    [[nodiscard]] qint64 decodedBytes() const;

    // Announces doneLoading() once per call: at once when the picture is in the view, otherwise
    // when it arrives. Without a URL nothing happens.
    void load();
    // Lets go of the decoded picture; the next load() decodes it again.
    void release();

Q_SIGNALS:
    void doneLoading();

private:
    void onArrived(LoaderItem *item);
    void onFailed(LoaderItem *item);

    QUrl m_url;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<PhotoMemory> m_memory;
    Bitmap *m_picture = nullptr;
    LoaderItem *m_loader = nullptr;
    int m_waiting = 0;
    bool m_started = false;
    bool m_loaded = false;
    bool m_failed = false;
};
