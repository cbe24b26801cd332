#include "display/PagePreparation.h"

#include "model/Model.h"
#include "pages/abstract/BasePage.h"
#include "platform/Bitmap.h"
#include "platform/BitmapSource.h"
#include "platform/FrameTicker.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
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

// The pictures the page draws, and its texts too when asked, in drawing order.
QList<QPointer<View>> drawnLooks(const View *page, bool withTexts)
{
    QList<QPointer<View>> looks;
    forEachDrawn(page, [&looks, withTexts](View *view) {
        if (qobject_cast<Bitmap *>(view) || (withTexts && qobject_cast<TextField *>(view)))
            looks.append(view);
    });
    return looks;
}

// Prepares them, first to last, until the budget is spent: the pictures' copies at the shown
// scale, the texts' glyphs. True once every one is prepared.
bool prepareLooks(const View *page, QList<QPointer<View>> &looks)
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
    while (!looks.isEmpty() && spent.nsecsElapsed() < PagePreparation::BUDGET_NS) {
        const QPointer<View> look = looks.takeFirst();
        if (auto *bitmap = qobject_cast<Bitmap *>(look))
            bitmap->prepareToShow(bitmap->deviceTransform(window), ratio, antialiased);
        else if (auto *text = qobject_cast<TextField *>(look))
            text->prepareToShow(text->deviceTransform(window), ratio);
    }
    return looks.isEmpty();
}

} // namespace

void PagePreparation::makeCopiesNow(const View *page)
{
    QList<QPointer<View>> pictures = drawnLooks(page, false);
    prepareLooks(page, pictures);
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
    m_toPrepare = drawnLooks(m_page, true);
    for (const QPointer<View> &look : std::as_const(m_toPrepare)) {
        if (!waitsForDecode(look))
            continue;
        std::shared_ptr<BitmapSource> source = qobject_cast<Bitmap *>(look)->source();
        source->prefetch();
        m_decoding.push_back(std::move(source));
    }
}

void PagePreparation::onFrame()
{
    ++m_frames;
    std::erase_if(m_decoding,
                  [](const std::shared_ptr<BitmapSource> &source) { return source->isDecoded(); });
    const bool prepared
        = m_read && m_decoding.empty() && (!m_page || prepareLooks(m_page, m_toPrepare));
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
