/*
 * Places views by the size of a reference view, ignoring the reference's own position. The results
 * are therefore coordinates inside the reference, suited to its direct children.
 */
#include "utils/AlignUtil.h"

#include "platform/View.h"

void AlignUtil::alignX(View *view, const View *reference, qreal offset)
{
    view->setX(reference->width() / 2 - view->width() / 2 + offset);
}

void AlignUtil::alignY(View *view, const View *reference, qreal offset)
{
    view->setY(reference->height() / 2 - view->height() / 2 + offset);
}

void AlignUtil::align(View *view, const View *reference, qreal offsetX, qreal offsetY)
{
    alignX(view, reference, offsetX);
    alignY(view, reference, offsetY);
}

void AlignUtil::distribute(const QList<View *> &views, const View *reference, bool direction)
{
    if (views.isEmpty())
        return;
    const auto size
        = [direction](const View *v) { return direction == H ? v->width() : v->height(); };
    qreal total = 0;
    for (const View *v : views)
        total += size(v);
    // There is one gap more than there are views, so both ends get one too: two views of 20 in 100
    // leave gaps of 20 and start at 20 and 60. Views larger in total than the reference make the
    // gap negative and overlap.
    const qreal gap = (size(reference) - total) / qreal(views.size() + 1);
    qreal position = gap;
    for (View *v : views) {
        if (direction == H)
            v->setX(position);
        else
            v->setY(position);
        position += size(v) + gap;
    }
}

void AlignUtil::distributeHorizontal(const QList<View *> &views, const View *reference)
{
    distribute(views, reference, H);
}

void AlignUtil::distributeVertical(const QList<View *> &views, const View *reference)
{
    distribute(views, reference, V);
}
