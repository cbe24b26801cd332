#pragma once

#include "ui/ScrollFriendlyButton.h"

class Bitmap;
class Controller;
class Model;
class Shape;

// Base of every tappable list row: a full-width touch area, a blue press highlight, a separator
// along the bottom and, on request, a disclosure arrow at the right.
//
// C++ does not reach a subclass's draw() from this constructor, so a subclass passes
// drawNow = false here, sets up its fields and content, and calls doDraw() itself.
//
// A row of a long list may instead defer its drawing (deferDrawing()): it then measures what it
// will measure once drawn, and draws when its list first brings it near the screen or when
// something asks for its parts, so that a list costs what the rows on screen cost.
class BaseListItem : public ScrollFriendlyButton
{
    Q_OBJECT

public:
    [[nodiscard]] static qreal MARGIN_Y();
    [[nodiscard]] static qreal MARGIN_X();
    static constexpr quint32 ACTIVE_COLOR = 0x0099FF;

    // The store's app module gives the row its colours; without a store they are black. A tap
    // opens what the row stands for through the controller; without one it does nothing.
    BaseListItem(Model *model, Controller *controller, bool drawNow = true, View *parent = nullptr);

    void doDraw();
    // Draws a row that deferred its drawing; nothing for one already drawn.
    void ensureDrawn();
    [[nodiscard]] bool isDrawn() const { return m_drawn; }

    bool hasDisclosureIcon = false;
    bool isButton = true;

    [[nodiscard]] Shape *background() const { return drawn()->m_bg; }
    [[nodiscard]] Shape *activeHighlight() const { return drawn()->m_active; }
    [[nodiscard]] Shape *border() const { return drawn()->m_border; }
    [[nodiscard]] Bitmap *arrow() const { return drawn()->m_arrow; }

    // The size of the disclosure arrow's picture.
    [[nodiscard]] static QSizeF disclosureArrowSize();

    // Named by its texts unless a name was set; a row that only shows text is not disabled.
    [[nodiscard]] QString accessibleName() const override;
    [[nodiscard]] QAccessible::State accessibleState() const override;
    // The bounds a row whose content has these bounds has once drawn, frame included.
    [[nodiscard]] QRectF framedBounds(const QRectF &content, QSizeF arrowSize) const;

protected:
    // For a row that defers its drawing: neither the anchor nor the touch listeners are made
    // before it draws.
    struct Deferred
    {
    };
    BaseListItem(Model *model, Controller *controller, Deferred, View *parent);

    // Subclasses add their content first, then call this.
    virtual void draw();
    // For a row made Deferred, whose content will have these bounds (anchor included) once
    // drawn; the row measures as drawn from now on.
    void deferDrawing(const QRectF &content, QSizeF arrowSize);
    // The row, drawn: parts that are asked for exist.
    [[nodiscard]] const BaseListItem *drawn() const;

    QRectF contentBounds() const override;

    void down() override;
    void up() override;

    [[nodiscard]] Model *model() const { return m_model; }
    [[nodiscard]] Controller *controller() const { return m_controller; }

    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    Shape *m_anchor = nullptr;
    Shape *m_bg = nullptr;
    Shape *m_active = nullptr;
    Shape *m_border = nullptr;
    Bitmap *m_arrow = nullptr;

private:
    // How much lower than a touch area a pressable row with content this high would be.
    [[nodiscard]] qreal shortOfTouch(qreal contentHeight) const;

    bool m_drawn = false;
    QRectF m_deferredBounds; // null unless the drawing waits
};
