#pragma once

#include "ui/ScrollFriendlyButton.h"

class Bitmap;
class Model;
class Shape;

// Base of every tappable list row: a full-width touch area, a blue press highlight, a separator
// along the bottom and, on request, a disclosure arrow at the right.
//
// C++ does not reach a subclass's draw() from this constructor, so a subclass passes
// drawNow = false here, sets up its fields and content, and calls doDraw() itself.
class BaseListItem : public ScrollFriendlyButton
{
    Q_OBJECT

public:
    [[nodiscard]] static qreal MARGIN_Y();
    [[nodiscard]] static qreal MARGIN_X();
    static constexpr quint32 ACTIVE_COLOR = 0x0099FF;

    // The store's app module gives the row its colours; without a store they are black.
    explicit BaseListItem(Model *model, bool drawNow = true, View *parent = nullptr);

    void doDraw() { draw(); }

    bool hasDisclosureIcon = false;
    bool isButton = true;

    [[nodiscard]] Shape *background() const { return m_bg; }
    [[nodiscard]] Shape *activeHighlight() const { return m_active; }
    [[nodiscard]] Shape *border() const { return m_border; }
    [[nodiscard]] Bitmap *arrow() const { return m_arrow; }

protected:
    // Subclasses add their content first, then call this.
    virtual void draw();

    void down() override;
    void up() override;

    [[nodiscard]] Model *model() const { return m_model; }

    Model *m_model = nullptr;
    Shape *m_anchor = nullptr;
    Shape *m_bg = nullptr;
    Shape *m_active = nullptr;
    Shape *m_border = nullptr;
    Bitmap *m_arrow = nullptr;
};
