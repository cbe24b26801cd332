/*
 * Shows one photo of an album at a time, under a control strip that fades in and out. A SHOW_PAGE
 * event, the strip's buttons and a swipe all end in showPhoto(), which swaps the photo, wraps the
 * index at both ends and has the picture fitted once it has loaded. The first call builds strip,
 * icon and touch handling through firstShow(). Touches begin on the page but end on the stage, so
 * watchStage() follows the page to its stage.
 */
#include "pages/PhotoPreviewPage.h"

#include "controller/Controller.h"
#include "events/PhotoWindowEvent.h"
#include "model/Model.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/Photo.h"
#include "model/photos/PhotoAlbum.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "ui/GraphicButton.h"
#include "ui/photos/SlideControls.h"
#include "utils/LibBitmap.h"

PhotoPreviewPage::PhotoPreviewPage(Model *model, Controller *controller, const QString &pageName,
                                   quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    if (controller) {
        controller->listen<PhotoWindowEvent>(
            PhotoWindowEvent::SHOW_PAGE, this,
            [this](PhotoWindowEvent &event) { showPhoto(event.album, event.photo); });
    }
}

void PhotoPreviewPage::firstShow()
{
    m_collection = model()->albumCollection();

    m_controls = new SlideControls;
    const qreal scale = controlsScale(currentWidth());
    m_controls->setScaleX(scale);
    m_controls->setScaleY(scale);
    m_controls->setPos(currentWidth() / 2 - m_controls->width() / 2,
                       currentHeight() - m_controls->height() - CONTROLS_BOTTOM);
    m_controls->setAlpha(0);
    m_controls->btnPrev()->setAccessibleName(texts().text(QStringLiteral("Previous photo")));
    m_controls->btnNext()->setAccessibleName(texts().text(QStringLiteral("Next photo")));
    connect(m_controls->btnPrev(), &View::tap, this, &PhotoPreviewPage::showPrevious);
    connect(m_controls->btnNext(), &View::tap, this, &PhotoPreviewPage::showNext);

    m_icon = new LibBitmap(QStringLiteral("QXPhotosLargeIcon.png"));
    m_icon->setPos((currentWidth() - m_icon->width()) / 2,
                   (currentHeight() - m_icon->height()) / 2);
    addChild(m_icon);

    // A touch anywhere on the page shows the strip; its end anywhere on the screen starts the
    // wait before it fades, so a finger lifted over the bars does not leave the strip shown.
    setTouchTarget(true);
    connect(this, &View::touchBegin, this, &PhotoPreviewPage::showControls);
    connect(this, &View::touchBegin, this, [this](QPointF stagePos) {
        m_swipeFrom = stagePos;
        m_swiping = true;
    });
    // Covers a page that is already on a stage; the signal below covers one added later.
    watchStage();
    connect(this, &View::addedToStage, this, &PhotoPreviewPage::watchStage);
}

void PhotoPreviewPage::watchStage()
{
    Stage *shown = stage();
    // Nothing changes while the page has no stage or is back on the same one, so that stage's
    // signals are not connected twice.
    if (!shown || shown == m_stage)
        return;
    if (m_stage)
        disconnect(m_stage, nullptr, this, nullptr);
    m_stage = shown;
    connect(shown, &Stage::touchEnd, this, &PhotoPreviewPage::hideControls);
    connect(shown, &Stage::touchEnd, this, &PhotoPreviewPage::endSwipe);
    // A leave gives up the swipe, so a touch end after it changes no photo.
    connect(shown, &Stage::touchLeave, this, [this] { m_swiping = false; });
    connect(shown, &Stage::touchLeave, this, &PhotoPreviewPage::hideControls);
}

void PhotoPreviewPage::showPhoto(quint32 album, qint64 photo)
{
    if (!m_controls)
        firstShow();
    if (m_photo) {
        // The icon stands in until fit() hides it for the new photo.
        m_icon->setVisible(true);
        // Only the photo on the page may hide the icon and be fitted when it arrives.
        disconnect(m_photoLoaded);
        removeChild(m_photo);
        m_photo = nullptr;
    }
    // Taken out here and added again last, so that the strip follows the photo among the page's
    // children.
    removeChild(m_controls);

    m_album = album;
    setTitle(texts().text(TITLE));

    PhotoAlbum *photoAlbum = m_collection ? m_collection->album(album) : nullptr;
    const QList<Photo *> photos = photoAlbum ? photoAlbum->photos() : QList<Photo *>();
    // An unknown album counts as an empty one: icon and strip stay, without a photo.
    if (photos.isEmpty()) {
        m_index = 0;
        addChild(m_controls);
        return;
    }
    // Wraps by the index still held from the photo before: among 5 photos, -1 asked for from index
    // 0 gives 4, and 5 asked for from index 4 gives 0. m_index must therefore not change before
    // this line.
    if (photo < 0 || photo >= photos.size())
        photo = m_index == 0 ? photos.size() - 1 : 0;
    m_index = photo;

    m_photo = photos.at(photo);
    Photo *shown = m_photo;
    shown->setAccessibleRole(QAccessible::Graphic);
    shown->setAccessibleName(
        texts().text(QStringLiteral("Photo %1 of %2")).arg(photo + 1).arg(photos.size()));
    // Connected and stored before load(), so that a doneLoading sent during the call is caught and
    // fit() has the connection to cut.
    m_photoLoaded = connect(shown, &Photo::doneLoading, this, [this, shown] { fit(shown); });
    shown->load();
    addChild(shown);
    addChild(m_controls);
}

void PhotoPreviewPage::showNext()
{
    showPhoto(m_album, m_index + 1);
}

void PhotoPreviewPage::showPrevious()
{
    showPhoto(m_album, m_index - 1);
}

bool PhotoPreviewPage::isSwipe(QPointF from, QPointF to, int *direction)
{
    const qreal dx = to.x() - from.x();
    const qreal dy = to.y() - from.y();
    // The move must cover SWIPE_DISTANCE of the page's width and be at least twice as wide as
    // high: 200 across with 90 down passes the second test, 200 with 110 does not.
    if (qAbs(dx) < SWIPE_DISTANCE * currentWidth() || qAbs(dx) < 2 * qAbs(dy))
        return false;
    // Written only for a swipe, 1 for the next photo and -1 for the previous; callers may pass
    // null.
    if (direction)
        *direction = dx < 0 ? 1 : -1;
    return true;
}

void PhotoPreviewPage::endSwipe(QPointF stagePos)
{
    // The flag is cleared even when the page is hidden, so one touch changes the photo at most
    // once.
    if (!std::exchange(m_swiping, false) || !isVisible())
        return;
    // Moved leftward: the next photo comes in from the right, as the strip's next button shows.
    int direction = 0;
    if (!isSwipe(m_swipeFrom, stagePos, &direction))
        return;
    if (direction > 0)
        showNext();
    else
        showPrevious();
}

void PhotoPreviewPage::showControls()
{
    if (!m_controls)
        return;
    // A fade-out still waiting for its time is dropped: the finger is down again.
    Tween::killTweensOf(m_controls);
    Tween::to(m_controls, FADE_SECONDS, {{QStringLiteral("alpha"), 1.0}});
}

void PhotoPreviewPage::hideControls()
{
    if (!m_controls)
        return;
    // Drops a fade that is running or waiting, so that two tweens do not work on the same alpha.
    Tween::killTweensOf(m_controls);
    Tween::to(m_controls, FADE_SECONDS, {{QStringLiteral("alpha"), 0.0}}, HIDE_DELAY_SECONDS);
}

qreal PhotoPreviewPage::controlsScale(qreal pageWidth)
{
    // CONTROLS_SCALE is the upper limit; a narrow page gets less, so that CONTROLS_SIDE stays free
    // on both sides.
    return qMin(CONTROLS_SCALE, (pageWidth - 2 * CONTROLS_SIDE) / SlideControls::WIDTH);
}

QSizeF PhotoPreviewPage::fittedSize(QSizeF picture, QSizeF page)
{
    const qreal w = picture.width();
    const qreal h = picture.height();
    // An empty picture comes back as it is, since the ratios below would divide by zero.
    if (w <= 0 || h <= 0)
        return picture;
    // Width is the tighter limit, equal shapes included: 1000 by 500 on a page of 480 by 800 gives
    // 480 by 240.
    if (w > page.width() && w / h >= page.width() / page.height())
        return {page.width(), page.width() * h / w};
    // Height is the tighter limit: 1000 by 2000 on the same page gives 400 by 800. A picture
    // within the page passes both tests and is not enlarged.
    if (h > page.height() && h / w > page.height() / page.width())
        return {page.height() * w / h, page.height()};
    return picture;
}

void PhotoPreviewPage::fit(Photo *photo)
{
    // One fitting per showing is enough; a later doneLoading must not repeat it.
    disconnect(m_photoLoaded);
    m_icon->setVisible(false);
    // Reset first, so that the size is not measured under a scale left from before.
    photo->setScaleX(1);
    photo->setScaleY(1);
    const QSizeF size = fittedSize(QSizeF(photo->width(), photo->height()),
                                   QSizeF(currentWidth(), currentHeight()));
    photo->setWidth(size.width());
    photo->setHeight(size.height());
    photo->setPos((currentWidth() - photo->width()) / 2, (currentHeight() - photo->height()) / 2);
}
