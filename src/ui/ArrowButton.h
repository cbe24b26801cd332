#pragma once

#include "platform/View.h"
#include "ui/BarButtonArt.h"

class Shape;
class TextField;

// A button of the title bar: a face around a label, pointed at one end, on a dark rim. The face
// is a middle that stretches with the label and an end piece after it. One touch target; its
// pieces take no touches.
class ArrowButton : public View
{
    Q_OBJECT

public:
    enum class Points {
        // The back button: dark, pointed at the left, round at the right.
        Back,
        // The "Now Playing" button: blue, round at the left, pointed at the right.
        Forward,
    };
    // A back label longer than this is cut.
    static constexpr int MAX_LABEL = 11;

    explicit ArrowButton(Points points, const ArtPlacement &art = {}, View *parent = nullptr);

    // A back label longer than MAX_LABEL characters is cut to its first keep characters and
    // "..."; a forward label is shown whole.
    void setLabel(const QString &label, int keep = 7);
    [[nodiscard]] QString label() const;

    [[nodiscard]] View *mcContent() const { return m_mcContent; }
    [[nodiscard]] Shape *mcBg() const { return m_mcBg; }
    [[nodiscard]] TextField *labelField() const { return m_label; }
    [[nodiscard]] Shape *endPiece() const { return m_end; }
    [[nodiscard]] Shape *rim() const { return m_rim; }
    [[nodiscard]] Shape *mcRight() const { return m_mcRight; }

private:
    // The measures that make one kind differ from the other, in pixels before the art's aspect
    // unless named otherwise.
    struct Form
    {
        BarButtonArt::End middleStart;
        BarButtonArt::Tone tone;
        qreal labelX; // scaled by the aspect
        qreal middleShort; // the middle ends this far short of the label's end
        qreal endOverlap; // the end piece overlaps the middle by this much
        qreal endStart; // where the end piece's face starts in the piece
        qreal endReach; // past the label's start, unscaled
        qreal endPad; // scaled by the aspect
        BarButtonArt::End endFinish;
        qreal rimInset; // the middle's rim starts this far in
        qreal endRimInset; // the end's rim starts this far into the end piece
    };
    [[nodiscard]] static Form form(Points points);

    Points m_points;
    ArtPlacement m_art;
    Shape *m_rim = nullptr;
    Shape *m_mcRight = nullptr;
    View *m_mcContent = nullptr;
    Shape *m_mcBg = nullptr;
    TextField *m_label = nullptr;
    Shape *m_end = nullptr;
};
