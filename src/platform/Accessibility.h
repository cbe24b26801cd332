#pragma once

#include <QList>

class Stage;
class View;

// Shows the stage's views to assistive technology through QAccessibleInterface (Qt hands it on
// to AT-SPI on Linux). The stage is a window whose accessible children are the accessible views
// shown on it; each view says what it is through its role, name and state (View), so nothing
// here knows any page. Hidden views and those of hidden subtrees are no part of the tree; rows
// culled from painting are, marked off screen, and are brought into view once focused.
namespace Accessibility {

// Installs the interfaces; once per process, repeated calls do nothing.
void install();

// The accessible views directly below view in the tree (below the stage for nullptr), in
// reading order.
[[nodiscard]] QList<View *> children(const Stage *stage, const View *view);
// The accessible view the view belongs to in the tree; nullptr when that is the stage itself.
[[nodiscard]] View *parentOf(const View *view);
// Whether the view is an accessible object of the tree shown now.
[[nodiscard]] bool isShown(const View *view);
// Whether the view is in the tree but outside the screen (a row scrolled away).
[[nodiscard]] bool isOffscreen(const View *view);
// Every accessible view of the stage, depth first in reading order.
[[nodiscard]] QList<View *> readingOrder(const Stage *stage);
// The stage's accessible tree changed beyond one view (a page came in).
void treeChanged(Stage *stage);

} // namespace Accessibility
