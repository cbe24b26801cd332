#include "pages/abstract/ListCuller.h"

#include "platform/View.h"
#include "ui/list/BaseListItem.h"

#include <algorithm>

namespace {
// Room for the looks a row draws past its bounds (shadows, glows).
constexpr qreal MARGIN = 50;
} // namespace

ListCuller::Extent ListCuller::extentOf(View *row)
{
    // Rows are neither turned nor mirrored, so their extent follows from position and scale
    // without mapping a rectangle.
    const QRectF own = row->bounds();
    const qreal a = row->y() + own.top() * row->scaleY();
    const qreal b = row->y() + own.bottom() * row->scaleY();
    auto *item = qobject_cast<BaseListItem *>(row);
    return {row, item && !item->isDrawn() ? item : nullptr, qMin(a, b), qMax(a, b)};
}

bool ListCuller::cull(const Extent &row, qreal top, qreal span)
{
    const bool away = row.bottom < top - MARGIN || row.top > top + span + MARGIN;
    bool drawn = false;
    // A row that waits to be drawn is drawn once it comes within reach of the screen.
    if (!away && row.deferred && !row.deferred->isDrawn()) {
        row.deferred->ensureDrawn();
        drawn = true;
    }
    row.view->setCulled(away);
    return drawn;
}

void ListCuller::cull(View *row, qreal top, qreal span)
{
    cull(extentOf(row), top, span);
}

void ListCuller::rebuild(qreal span)
{
    m_rows.clear();
    m_tall.clear();
    m_tallest = 0;
    // Measuring the list validates every measure below it, so that any later change to a row's
    // place or size moves the list's generation.
    (void)m_list->bounds();
    for (View *child : m_list->children()) {
        const Extent extent = extentOf(child);
        const qreal height = extent.bottom - extent.top;
        if (height > span / 2) {
            m_tall.push_back(extent);
        } else {
            m_rows.push_back(extent);
            m_tallest = qMax(m_tallest, height);
        }
    }
    const auto byTop = [](const Extent &a, const Extent &b) { return a.top < b.top; };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), byTop))
        std::stable_sort(m_rows.begin(), m_rows.end(), byTop);
    m_span = span;
    m_generation = m_list->measureGeneration();
    m_indexed = true;
}

void ListCuller::update(qreal top, qreal span)
{
    const bool stale
        = !m_indexed || m_list->measureGeneration() != m_generation || !qFuzzyCompare(span, m_span);
    if (stale)
        rebuild(span);
    // Only rows whose top lies in this range can reach into the screen.
    const auto first
        = std::lower_bound(m_rows.begin(), m_rows.end(), top - MARGIN - m_tallest,
                           [](const Extent &row, qreal value) { return row.top < value; });
    const auto last
        = std::upper_bound(first, m_rows.end(), top + span + MARGIN,
                           [](qreal value, const Extent &row) { return value < row.top; });
    const auto begin = std::size_t(first - m_rows.begin());
    const auto end = std::size_t(last - m_rows.begin());
    if (stale) {
        for (std::size_t i = 0; i < begin; ++i)
            m_rows[i].view->setCulled(true);
        for (std::size_t i = end; i < m_rows.size(); ++i)
            m_rows[i].view->setCulled(true);
    } else {
        for (std::size_t i = m_shownBegin; i < m_shownEnd; ++i) {
            if (i < begin || i >= end)
                m_rows[i].view->setCulled(true);
        }
    }
    bool drewAny = false;
    bool measuresKept = true;
    const auto show = [&](Extent &row) {
        if (!cull(row, top, span))
            return;
        drewAny = true;
        // A row measures drawn what it measured waiting; measuring it again validates it.
        const Extent drawn = extentOf(row.view);
        measuresKept = measuresKept && drawn.top == row.top && drawn.bottom == row.bottom;
        row.deferred = nullptr;
    };
    for (std::size_t i = begin; i < end; ++i)
        show(m_rows[i]);
    for (Extent &row : m_tall)
        show(row);
    // Drawing rows moved the list's generation; with every measure kept the index still holds.
    if (drewAny && measuresKept)
        m_generation = m_list->measureGeneration();
    m_shownBegin = begin;
    m_shownEnd = end;
}
