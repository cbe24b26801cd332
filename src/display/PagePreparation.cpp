#include "display/PagePreparation.h"

#include "model/Model.h"
#include "pages/abstract/BasePage.h"
#include "platform/Bitmap.h"
#include "platform/BitmapSource.h"
#include "platform/FrameTicker.h"
#include "platform/Stage.h"
#include "utils/DynamicImage.h"

#include <QElapsedTimer>

namespace {

// Calls fn for every view the page draws once shown, hidden as it may be now: hidden views and
// rows culled off the screen are left out, with what they hold.
template<typename Fn>
void forEachDrawn(const View *view, Fn &&fn)
{
    for (View *child : view->children()) {
        if (!child->isShownInParent() || child->isCulled())
            continue;
        fn(child);
        forEachDrawn(child, fn);
    }
}

bool waitsForDecode(const View *view)
{
    const auto *bitmap = qobject_cast<const Bitmap *>(view);
    return bitmap && bitmap->source() && !bitmap->source()->isDecoded();
}

bool waitsForRead(const View *view)
{
    const auto *image = qobject_cast<const DynamicImage *>(view);
    return image && !image->isLoaded();
}

QList<QPointer<Bitmap>> drawnBitmaps(const View *page)
{
    QList<QPointer<Bitmap>> bitmaps;
    forEachDrawn(page, [&bitmaps](View *view) {
        if (auto *bitmap = qobject_cast<Bitmap *>(view))
            bitmaps.append(bitmap);
    });
    return bitmaps;
}

// Makes the copies, first to last, until the budget is spent; true once every one is made.
bool makeCopies(const View *page, QList<QPointer<Bitmap>> &bitmaps)
{
    Stage *stage = page->stage();
    if (!stage)
        return true;
    // As the page will stand once it is in: where it is now, hidden at rest.
    const QTransform window = stage->viewportTransform();
    const qreal ratio = stage->viewport()->devicePixelRatioF();
    const bool antialiased = stage->renderHints().testFlag(QPainter::Antialiasing);
    QElapsedTimer spent;
    spent.start();
    while (!bitmaps.isEmpty() && spent.nsecsElapsed() < PagePreparation::COPY_BUDGET_NS) {
        if (const QPointer<Bitmap> bitmap = bitmaps.takeFirst())
            bitmap->prepareToShow(bitmap->deviceTransform(window), ratio, antialiased);
    }
    return bitmaps.isEmpty();
}

} // namespace

void PagePreparation::makeCopiesNow(const View *page)
{
    QList<QPointer<Bitmap>> bitmaps = drawnBitmaps(page);
    makeCopies(page, bitmaps);
}

bool PagePreparation::isReady(const View *page)
{
    bool ready = true;
    forEachDrawn(page, [&ready](const View *view) {
        ready = ready && !waitsForRead(view) && !waitsForDecode(view);
    });
    return ready;
}

PagePreparation::PagePreparation(Model *model, BasePage *page, std::function<void()> ready,
                                 QObject *parent)
    : QObject(parent), m_page(page), m_ready(std::move(ready))
{
    m_ticker = new FrameTicker([this] { onFrame(); }, this);
    m_ticker->start();
    // A picture that cannot be read never arrives; the batch it was read with ends all the same.
    model->whenContentLoaded(this, [this] {
        m_read = true;
        decodePictures();
    });
}

PagePreparation::~PagePreparation() = default;

void PagePreparation::decodePictures()
{
    if (!m_page)
        return;
    m_toCopy = drawnBitmaps(m_page);
    for (const QPointer<Bitmap> &bitmap : std::as_const(m_toCopy)) {
        if (!waitsForDecode(bitmap))
            continue;
        std::shared_ptr<BitmapSource> source = bitmap->source();
        source->prefetch();
        m_decoding.push_back(std::move(source));
    }
}

void PagePreparation::onFrame()
{
    ++m_frames;
    std::erase_if(m_decoding,
                  [](const std::shared_ptr<BitmapSource> &source) { return source->isDecoded(); });
    const bool prepared = m_read && m_decoding.empty() && (!m_page || makeCopies(m_page, m_toCopy));
    if (prepared || m_frames >= MAX_FRAMES || !m_page)
        finish();
}

void PagePreparation::finish()
{
    m_ticker->stop();
    // Called from the animation clock: the transition starts from the event loop instead.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_ready();
            deleteLater();
        },
        Qt::QueuedConnection);
}
