#pragma once

#include <QList>
#include <QtGlobal>

class View;

// Centres views and spreads rows of them evenly. Only the reference's size is read, never its
// position: results are coordinates in a space where the reference starts at 0 (its own
// inside, when the reference is the views' parent).
class AlignUtil
{
public:
    static constexpr bool H = true;
    static constexpr bool V = false;

    static void alignX(View *view, const View *reference, qreal offset = 0);
    static void alignY(View *view, const View *reference, qreal offset = 0);
    static void align(View *view, const View *reference, qreal offsetX = 0, qreal offsetY = 0);

    // Equal gaps before, between and after the views along the axis; views larger than the
    // reference overlap. The other coordinate is left alone.
    static void distribute(const QList<View *> &views, const View *reference, bool direction);
    static void distributeHorizontal(const QList<View *> &views, const View *reference);
    static void distributeVertical(const QList<View *> &views, const View *reference);
};
