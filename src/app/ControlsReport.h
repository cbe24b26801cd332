#pragma once

#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>

class Stage;
class View;

// What a person can reach on the screen shown: every touch target at least partly on the
// screen, with the box of its drawing and the area that takes its touches, and the faults among
// them. A maker reads it beside the pictures of a preview to see, per screen size, what is cut
// off, what overlaps and what is too small to hit.
class ControlsReport
{
public:
    struct Control
    {
        View *view = nullptr;
        QString kind; // the class of the control
        QRectF drawn; // the drawing's box, in stage coordinates
        QRectF shown; // the part of it not clipped away by what holds it
        QRectF touch; // the touch area
        bool scrolls = false; // in a scrolling list, which brings it into view
    };
    struct Faults
    {
        int cutOff = 0; // drawn past the screen's edge, where nothing scrolls it into view
        int overlapping = 0; // pairs of drawings on top of each other
        int small = 0; // touch areas under the smallest side, or cut short by a neighbour
        QStringList details;
    };

    [[nodiscard]] static QList<Control> controls(Stage *stage);
    [[nodiscard]] static Faults faults(const QList<Control> &controls, const QSizeF &screen);
    // The controls and their faults, as one JSON object.
    [[nodiscard]] static QJsonObject describe(Stage *stage);
};
