#include "utils/DynamicImage.h"

#include "model/LocalContent.h"
#include "platform/Bitmap.h"
#include "platform/BitmapSource.h"
#include "platform/LoaderItem.h"
#include "platform/LoaderQueue.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDynamicImage, "velmora.dynamicimage", QtInfoMsg)

DynamicImage::DynamicImage(LocalContent *store, const QString &contentUrl, QVariantMap options,
                           std::function<void()> onComplete, View *parent)
    : View(parent),
      m_contentUrl(contentUrl),
      m_options(std::move(options)),
      m_onComplete(std::move(onComplete)),
      m_bitmap(new Bitmap({}, this))
{
    m_options.insert(QStringLiteral("name"), contentUrl);
    m_bitmap->setSmoothing(m_options.value(QStringLiteral("smoothing")).toBool());
    const QString path = store ? store->localURL(contentUrl) : QString();
    if (path.isEmpty()) {
        qCDebug(lcDynamicImage) << "no local file for" << contentUrl;
        return;
    }
    // Only read with the content: the pixels are decoded once the picture comes into view, so
    // the pictures of pages not shown yet hold none. The read leaves the store's queue once it
    // has handed its bytes over, so that the decoded picture holds the only copy of them until
    // the decode lets go of it.
    auto *item = new LoaderItem(LoaderItem::Kind::Bytes, QUrl::fromLocalFile(path), contentUrl);
    connect(item, &LoaderItem::completed, this, [this](LoaderItem *loaded) {
        disconnect(loaded, nullptr, this, nullptr);
        show(BitmapSource::fromEncoded(loaded->content()));
        // The queue that ran it lets go of it once it has counted the load as ended.
        auto *queue = qobject_cast<LoaderQueue *>(loaded->parent());
        if (!queue)
            return;
        QMetaObject::invokeMethod(
            queue,
            [queue = QPointer<LoaderQueue>(queue), done = QPointer<LoaderItem>(loaded)] {
                if (!queue || !done || done->parent() != queue.data())
                    return;
                queue->release(done);
                if (!done->parent())
                    done->deleteLater();
            },
            Qt::QueuedConnection);
    });
    store->queueLocalContent(item);
}

DynamicImage::DynamicImage(const DynamicImage *lead, View *parent)
    : View(parent),
      m_contentUrl(lead->m_contentUrl),
      m_options(lead->m_options),
      m_bitmap(new Bitmap({}, this))
{
    m_bitmap->setSmoothing(m_options.value(QStringLiteral("smoothing")).toBool());
    if (lead->isLoaded()) {
        show(lead->bitmap()->source());
        return;
    }
    // A lead whose load fails never emits complete(), so this view then stays empty too.
    connect(lead, &DynamicImage::complete, this, [this, lead] {
        disconnect(lead, nullptr, this, nullptr);
        show(lead->bitmap()->source());
    });
}

void DynamicImage::show(std::shared_ptr<BitmapSource> picture)
{
    // Without a picture the view stays unloaded, and neither the callback nor the signal runs.
    if (!picture)
        return;
    const QSize size = picture->size();
    const qreal w = m_options.value(QStringLiteral("width")).toDouble();
    const qreal h = m_options.value(QStringLiteral("height")).toDouble();
    if (w > 0 || h > 0) {
        // A 200 x 100 picture has aspect 2: a height of 50 alone gives a width of 100. qMax avoids
        // dividing by a height of 0.
        const qreal aspect = qreal(size.width()) / qMax(1, size.height());
        m_bitmap->setDrawSize(QSizeF(w > 0 ? w : h * aspect, h > 0 ? h : w / aspect));
    }
    m_bitmap->setSource(std::move(picture));
    // Set before the callback and the signal, so that whoever they reach already sees the view as
    // loaded.
    m_loaded = true;
    if (m_onComplete)
        m_onComplete();
    Q_EMIT complete();
}
