#pragma once

#include <QGraphicsItem>
#include <QList>

class View;

// The keyboard focus drawn as a ring around the focused view: a child item of that view, so it
// moves, scrolls and clips with it, yet no view measure counts it. A view being deleted hands
// the ring back before its children go.
class FocusRing : public QGraphicsItem
{
public:
    // Screen pixels of the ring's two strokes, a dark one outside a light one.
    static constexpr qreal OUTER_WIDTH = 5;
    static constexpr qreal INNER_WIDTH = 3;
    static constexpr quint32 COLOR = 0x33BBFF;

    FocusRing();
    ~FocusRing() override;

    // Around view (shown when visible), or nowhere for nullptr.
    void follow(View *view, bool visible);
    [[nodiscard]] View *target() const { return m_target; }

    // Called by a view's destructor: a ring on that view lets go of it.
    static void release(View *dying);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    [[nodiscard]] QRectF ringRect() const;
    // Where the ring can show: the screen, less what clips the focused view, in ring coordinates.
    [[nodiscard]] QRectF visibleArea() const;

    View *m_target = nullptr;
    static inline QList<FocusRing *> s_rings;
};
