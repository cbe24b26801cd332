#pragma once

#include <QBrush>
#include <QPainterPath>

class Shape;
class TextField;

// Where a title-bar button draws. The bar scales its buttons by the screen's width and height
// factors, which differ on most phones: aspect (height factor / width factor) widens the art so
// that round corners, points and labels keep their proportions on screen. top is the y at which
// the art starts, chosen by the owner so that the art sits centred in the bar.
struct ArtPlacement
{
    qreal aspect = 1;
    qreal top = 0;
};

// The glossy pieces the title-bar buttons are made of. A piece stretches by being redrawn over a
// new span, never by scaling, so its ends keep their shape at any label width.
class BarButtonArt
{
public:
    BarButtonArt() = delete;

    enum class End { Flat, Round, Point };
    enum class Tone { Dark, Blue };

    static constexpr qreal HEIGHT = 36; // face height, before the owner's scaling
    static constexpr qreal RADIUS = 6; // corner radius of a round end
    static constexpr qreal POINT = 12; // depth of a pointed end
    static constexpr qreal BORDER = 1; // width of the dark rim around a face
    static constexpr qreal LABEL_SIZE = 13;

    // The outline of a face from x0 to x1 with the given ends, in the placement's frame.
    [[nodiscard]] static QPainterPath face(qreal x0, qreal x1, End left, End right,
                                           const ArtPlacement &art);
    // The face outline grown by the rim, shifted by -originX into a piece's own coordinates.
    [[nodiscard]] static QPainterPath rim(const QPainterPath &face, qreal originX);

    // Redraws a face piece: outline given in the piece's own coordinates.
    static void paintFace(Shape *piece, const QPainterPath &outline, Tone tone,
                          const ArtPlacement &art);
    static void paintRim(Shape *piece, const QPainterPath &outline);

    // A bold white label for a button face; its x scale undoes the owner's uneven scaling.
    [[nodiscard]] static TextField *label(const ArtPlacement &art);
    // Puts a label's text in and centres the field on the face vertically.
    static void setLabelText(TextField *field, const QString &text, const ArtPlacement &art);
};
