#pragma once

#include "platform/Filter.h"

#include <QImage>

// Applies filters in turn to a picture, each to the result of the one before. The picture must
// already have room around its drawing for what the filters add (see margin()).
namespace FilterRenderer {

// Distances and blurs are in the source's pixels (see Filter::scaled for a dense source).
[[nodiscard]] QImage apply(const QImage &source, const QList<Filter> &filters);
// How far, in pixels, the filters may draw beyond the source's drawing.
[[nodiscard]] int margin(const QList<Filter> &filters);

} // namespace FilterRenderer
