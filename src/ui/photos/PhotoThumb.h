#pragma once

#include "ui/ScrollFriendlyButton.h"

#include <functional>

class Controller;
class PhotoAlbum;
class QNetworkAccessManager;
class Shape;

// A square thumbnail of the album grid: a white square with the picture above it. A tap asks
// the controller to show the photo.
class PhotoThumb : public ScrollFriendlyButton
{
    Q_OBJECT

public:
    // Four thumbnails to a row of a screen w pixels wide, with three gaps.
    [[nodiscard]] static constexpr int THUMB_SIZE(int w) { return (w - 20) / 4; }
    [[nodiscard]] static constexpr int SPACING(int w) { return (w - 4 * THUMB_SIZE(w)) / 3; }

    PhotoThumb(Controller *controller, View *picture, quint32 albumIndex, quint32 photoIndex,
               int side, View *parent = nullptr);
    // A new side x side thumbnail per photo of the album, every call; their pictures load
    // through one new queue on the pictures network. missed is called for each picture the
    // network could not bring for now.
    [[nodiscard]] static QList<PhotoThumb *> grid(PhotoAlbum *album, Controller *controller,
                                                  QNetworkAccessManager *pictures, int side,
                                                  const std::function<void()> &missed = {});

    [[nodiscard]] View *picture() const { return m_picture; }
    [[nodiscard]] quint32 albumIndex() const { return m_albumIndex; }
    [[nodiscard]] quint32 photoIndex() const { return m_photoIndex; }

protected:
    void click() override;

private:
    Controller *m_controller = nullptr;
    Shape *m_square = nullptr;
    View *m_picture = nullptr;
    quint32 m_albumIndex = 0;
    quint32 m_photoIndex = 0;
};
