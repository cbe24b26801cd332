#pragma once

#include "pages/abstract/ScrollablePage.h"

#include "platform/Stage.h"

#include <QPointer>

class AlbumCollection;
class LibBitmap;
class Photo;
class SlideControls;

// The photo viewer: one photo fitted to the page, never enlarged, with a strip of previous and
// next buttons that shows while a finger is on the screen.
class PhotoPreviewPage : public ScrollablePage
{
    Q_OBJECT

public:
    static inline const QString TITLE = QStringLiteral("Photo Preview");
    static constexpr qreal CONTROLS_SCALE = 1.5;
    // Room kept at each side of the strip when a narrow page cannot take its full scale.
    static constexpr qreal CONTROLS_SIDE = 15;
    static constexpr qreal CONTROLS_BOTTOM = 50;
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double HIDE_DELAY_SECONDS = 3;

    PhotoPreviewPage(Model *model, Controller *controller, const QString &pageName,
                     quint32 index = 0);

    // Shows photo p of album a; an index out of range wraps to the last photo from the first,
    // and to the first otherwise.
    void showPhoto(quint32 album, qint64 photo);
    void showNext();
    void showPrevious();
    // The strip fades in at once, and out a while after the finger lifts.
    // A horizontal swipe across at least this share of the page's width, twice as far across
    // as down, shows the next photo (leftward) or the previous one (rightward).
    static constexpr qreal SWIPE_DISTANCE = 0.15;
    // Whether a touch from one point to another is such a swipe; direction 1 for next, -1
    // for previous.
    [[nodiscard]] static bool isSwipe(QPointF from, QPointF to, int *direction = nullptr);

    void showControls();
    void hideControls();

    // The largest size a w x h picture takes on a page of pageSize, keeping its proportions; a
    // picture that fits keeps its size.
    [[nodiscard]] static QSizeF fittedSize(QSizeF picture, QSizeF pageSize);
    // 1.5, or less on a page too narrow for the strip at that scale, so both buttons stay on it.
    [[nodiscard]] static qreal controlsScale(qreal pageWidth);

    [[nodiscard]] quint32 currentAlbum() const { return m_album; }
    [[nodiscard]] qint64 currentIndex() const { return m_index; }
    [[nodiscard]] Photo *currentPhoto() const { return m_photo; }
    [[nodiscard]] SlideControls *controls() const { return m_controls; }
    [[nodiscard]] LibBitmap *icon() const { return m_icon; }

private:
    void firstShow();
    void fit(Photo *photo);
    void watchStage();
    void endSwipe(QPointF stagePos);

    AlbumCollection *m_collection = nullptr;
    quint32 m_album = 0;
    qint64 m_index = 0;
    Photo *m_photo = nullptr;
    QMetaObject::Connection m_photoLoaded;
    SlideControls *m_controls = nullptr;
    LibBitmap *m_icon = nullptr;
    QPointer<Stage> m_stage;
    QPointF m_swipeFrom;
    bool m_swiping = false;
};
