/*
 * Paints an item tree by recursion, without the scene's help. Each level draws the item itself,
 * then its visible children, every child under its own transform and with its opacity multiplied
 * in. A View with filters takes a detour through an offscreen image, whose content comes from the
 * same recursion, so filters nest. The opacity and transform of the root item are left to the
 * caller, as only a parent level applies them.
 */
#include "platform/ViewRenderer.h"

#include "platform/FilterRenderer.h"
#include "platform/View.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

namespace ViewRenderer {

namespace {

void paintSubtree(QPainter *painter, QGraphicsItem *item);

QRectF subtreeRect(QGraphicsItem *item)
{
    if (auto *view = dynamic_cast<View *>(item))
        return view->bounds();
    return item->boundingRect() | item->childrenBoundingRect();
}

void paintFiltered(QPainter *painter, QGraphicsItem *item, const QList<Filter> &filters)
{
    // The area is in the item's own coordinates and grows by the margin on each side, so that what
    // a filter spreads past the drawing isn't cut off.
    const int margin = FilterRenderer::margin(filters);
    const QRect area = subtreeRect(item).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    if (area.isEmpty())
        return;
    // Filtered in the target's device pixels, as the stage filters on a dense screen.
    const qreal ratio = painter->device()->devicePixelRatio();
    QImage image((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The scope ends this painter before the image is read. It starts at full opacity: the
        // caller's opacity applies once, to the finished picture.
        QPainter inner(&image);
        inner.setRenderHints(painter->renderHints());
        inner.translate(-area.topLeft());
        paintSubtree(&inner, item);
    }
    painter->drawImage(area.topLeft(),
                       FilterRenderer::apply(image, Filter::scaled(filters, ratio)));
}

void paintItem(QPainter *painter, QGraphicsItem *item)
{
    if (item->flags() & QGraphicsItem::ItemHasNoContents)
        return;
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    item->paint(painter, &option, nullptr);
}

void paintSubtree(QPainter *painter, QGraphicsItem *item)
{
    painter->save();
    // Saved and restored apart from the children, so that a pen or clip set by the item's painting
    // doesn't reach them.
    paintItem(painter, item);
    painter->restore();
    painter->save();
    if (item->flags() & QGraphicsItem::ItemClipsChildrenToShape)
        painter->setClipPath(item->shape(), Qt::IntersectClip);
    for (QGraphicsItem *child : item->childItems()) {
        // Asked relative to the item, so a hidden root still shows its children.
        if (!child->isVisibleTo(item))
            continue;
        painter->save();
        painter->setTransform(child->itemTransform(item), true);
        painter->setOpacity(painter->opacity() * child->opacity());
        const auto *view = dynamic_cast<View *>(child);
        if (view && !view->filters().isEmpty())
            paintFiltered(painter, child, view->filters());
        else
            paintSubtree(painter, child);
        painter->restore();
    }
    painter->restore();
}

} // namespace

void render(QPainter *painter, QGraphicsItem *item)
{
    const auto *view = dynamic_cast<View *>(item);
    if (view && !view->filters().isEmpty())
        paintFiltered(painter, item, view->filters());
    else
        paintSubtree(painter, item);
}

QImage grab(QGraphicsItem *item, const QRectF &rect, qreal ratio)
{
    // Rounded up to keep a partly covered last pixel: 10.2 units at ratio 2 make 21 pixels. An
    // empty rect gives a null image, returned as such below.
    const QSize size(qMax(0, qCeil(rect.width() * ratio)), qMax(0, qCeil(rect.height() * ratio)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::TextAntialiasing);
    painter.translate(-rect.topLeft());
    render(&painter, item);
    return image;
}

} // namespace ViewRenderer
