#pragma once

#include <QtGlobal>

#include <vector>

class BaseListItem;
class View;

// Decides which children of a scrolling list are painted, and draws the rows that wait to be
// drawn once they come near the screen. Rows are kept sorted by their top, so that a scroll step
// looks only at the rows near the screen and at the few taller than half of it, however long the
// list is; the order is rebuilt only after something in the list changed.
class ListCuller
{
public:
    explicit ListCuller(View *list) : m_list(list) { }

    // Culls the children lying wholly outside [top, top + span] of the list's coordinates, room
    // for looks drawn past the bounds left.
    void update(qreal top, qreal span);
    // For a child just added, before the next update sees it.
    static void cull(View *row, qreal top, qreal span);

private:
    struct Extent
    {
        View *view = nullptr;
        BaseListItem *deferred = nullptr; // a row that has not drawn yet
        qreal top = 0;
        qreal bottom = 0;
    };

    [[nodiscard]] static Extent extentOf(View *row);
    // True when the row was drawn for it.
    static bool cull(const Extent &row, qreal top, qreal span);
    void rebuild(qreal span);

    View *m_list = nullptr;
    std::vector<Extent> m_rows; // no taller than half the span, by top
    std::vector<Extent> m_tall;
    qreal m_tallest = 0; // among m_rows
    qreal m_span = -1; // what the rows were split for
    quint64 m_generation = 0;
    bool m_indexed = false;
    // The part of m_rows the last update looked at; what is outside it is culled.
    std::size_t m_shownBegin = 0;
    std::size_t m_shownEnd = 0;
};
