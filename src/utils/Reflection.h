#pragma once

#include "platform/View.h"

#include <QPointer>

class Bitmap;

// The mirrored, fading copy shown under a view. It is a snapshot: it does not follow later
// changes of the reflected view, owners build a new one instead. The owner adds it to the
// reflected view's parent.
class Reflection : public View
{
    Q_OBJECT

public:
    // reflectionHeight 0-255: the fade ends at reflectionHeight / 255 * 0.9 of the view's height.
    explicit Reflection(View *reflectedClip, qreal reflectionHeight = 255,
                        qreal reflectionStrength = 1, qreal reflectionOffsetY = 1,
                        View *parent = nullptr);

    [[nodiscard]] View *reflectedClip() const { return m_reflectedClip; }
    [[nodiscard]] qreal reflectionHeight() const { return m_reflectionHeight; }
    [[nodiscard]] qreal reflectionStrength() const { return m_reflectionStrength; }
    [[nodiscard]] qreal reflectionOffsetY() const { return m_reflectionOffsetY; }

    // Depth below the reflection's top, in the reflected view's parent's units, from which
    // the reflection is fully transparent.
    [[nodiscard]] static qreal fadeDepth(qreal viewHeight, qreal reflectionHeight);

    // Drops the snapshot; afterwards the reflection holds nothing.
    void kill();

private:
    void build();

    QPointer<View> m_reflectedClip;
    qreal m_reflectionHeight = 255;
    qreal m_reflectionStrength = 1;
    qreal m_reflectionOffsetY = 1;
    View *m_holder = nullptr;
    Bitmap *m_snapshot = nullptr;
};
