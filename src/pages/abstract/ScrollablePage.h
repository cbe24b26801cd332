#pragma once

#include "pages/abstract/BasePage.h"
#include "pages/abstract/ListCuller.h"

#include <QPointer>

#include <memory>

class EmptyPagePlaceholder;
class Shape;
class Stage;

// Base of every page that shows a vertical list: the items stack in a scroll area that follows
// the finger, carries on and overshoots after a flick, and settles back inside its bounds.
class ScrollablePage : public BasePage
{
    Q_OBJECT

public:
    // Moves of up to this many pixels follow the finger; larger ones are flicks.
    static constexpr qreal FOLLOW_LIMIT = 20;
    static constexpr qreal OVERSHOOT = 200;
    static constexpr qreal SHORT_LIST_OVERSHOOT = 10;
    static constexpr double OVERSHOOT_SECONDS = 0.75;
    static constexpr double SETTLE_SECONDS = 1.0;

    ScrollablePage(Model *model, Controller *controller, const QString &pageName,
                   quint32 index = 0);

    // Puts the item directly under what the list holds, then returns the list to its top.
    void addToList(View *item);
    // The same for each item in turn, with the list refreshed and culled once for them all.
    void addToList(const QList<View *> &items);
    // Keeps the item where it is and extends the list to its bottom.
    void addChildWithScroll(View *item);
    // Empties the list; the items it held are deleted.
    void clearList();
    // Back to the top, with the background resized to the list.
    void refreshScroller();

    void show(int dir) override;
    // Whether the page shows its placeholder for an empty list.
    [[nodiscard]] bool showsEmptyPlaceholder() const;

    // Scrolls the list so that the row shows.
    bool revealDescendant(View *descendant) override;

    [[nodiscard]] View *scrollArea() const { return m_scrollArea; }
    [[nodiscard]] Shape *listBackground() const { return m_listBackground; }
    // What the list accounts for; the bounds use it, not the measured height.
    [[nodiscard]] qreal contentHeight() const { return m_contentHeight; }

    [[nodiscard]] static qreal visibleListHeight();
    [[nodiscard]] qreal bottomLimit() const;
    [[nodiscard]] qreal lowestRestingOffset() const;

protected:
    // Over a list that has nothing to show: the placeholder with the picture and caption, made
    // the first time; hidden again when the list has something.
    void showEmptyPlaceholder(bool empty, const QString &picture, const QString &caption);

private:
    void listenToStage();
    // Leaves rows off the screen out of painting, so that a frame of a long list costs about
    // what a short one does.
    void cullRows();
    void cullRow(View *item) const;
    // Places and adds the item as addToList does, leaving the refresh to the caller.
    void appendToList(View *item);
    [[nodiscard]] qreal visibleTop() const;
    // The bottom of the lowest item, the background left out.
    qreal listBottom();
    void onTouchBegin(QPointF stagePos);
    void onTouchMove(QPointF stagePos);
    void onTouchEnd(QPointF stagePos);
    void checkBounds();
    void sizeListBackground(qreal height);
    void stopAnimation();
    // Flicks and settling both check the bounds when they end.
    void animateTo(qreal offset, double seconds, bool flick);

    View *m_scrollArea = nullptr;
    Shape *m_listBackground = nullptr;
    qreal m_contentHeight = 0;
    bool m_touching = false;
    bool m_flicking = false;
    qreal m_lastY = 0;
    QMetaObject::Connection m_moveConnection;
    qreal m_listBottom = 0;
    qsizetype m_measuredCount = 0;
    View *m_lastMeasured = nullptr;
    QPointer<Stage> m_stage;
    std::unique_ptr<ListCuller> m_culler;
    EmptyPagePlaceholder *m_emptyPlaceholder = nullptr;
};
