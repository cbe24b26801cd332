#pragma once

#include "platform/View.h"

#include <QList>

// Every view of class T below view, depth first, in stacking order.
template<typename T>
QList<T *> viewsOf(View *view)
{
    QList<T *> found;
    for (View *child : view->children()) {
        if (auto *match = qobject_cast<T *>(child))
            found.append(match);
        found += viewsOf<T>(child);
    }
    return found;
}
