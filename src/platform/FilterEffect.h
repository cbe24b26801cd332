#pragma once

#include "platform/DevicePicture.h"
#include "platform/Filter.h"

#include <QGraphicsEffect>
#include <QImage>

// Draws a view and its children through a list of filters. The result is kept until the view's
// look changes, so moving a filtered view costs no filtering.
class FilterEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit FilterEffect(QObject *parent = nullptr);

    void setFilters(const QList<Filter> &filters);
    [[nodiscard]] QList<Filter> filters() const { return m_filters; }

    QRectF boundingRectFor(const QRectF &rect) const override;
    // Drops the filtered picture at once; the scene only tells of changes as it repaints.
    void invalidate()
    {
        m_cache = {};
        m_shown.clear();
    }
    // Drops the copy at the scale it was last shown at, which the next paint makes again.
    void releaseShown() { m_shown.clear(); }

protected:
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    QList<Filter> m_filters;
    QImage m_cache;
    QPoint m_cacheOffset;
    qreal m_cacheRatio = 1; // device pixels of the cache per logical pixel
    DevicePicture m_shown;
    bool m_prepareQueued = false;
};
