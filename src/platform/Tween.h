#pragma once

#include <QEasingCurve>
#include <QVariantMap>

#include <functional>

class View;

// Property animation of views. A tween reads its start values when its delay has run out; it
// then takes over those properties from every other tween of the same view.
namespace Tween {

// props: "x", "y", "alpha", "scaleX", "scaleY", "width", "height", "rotation" or any other
// property of the view, each to its target value.
void to(View *view, double seconds, const QVariantMap &props, double delay = 0,
        std::function<void()> onComplete = {}, QEasingCurve easing = QEasingCurve::OutCubic);
// Stops every tween of the view where it stands; their completions are not called.
void killTweensOf(View *view);
[[nodiscard]] bool isTweening(View *view);

} // namespace Tween
