#pragma once

#include "platform/View.h"
#include "ui/BarButtonArt.h"

class Shape;
class TextField;

// The title bar's "Now Playing" button: a face with a round left end and a pointed right end
// (the peak) around a label, on a dark rim. One touch target; its pieces take no touches.
class NextButton : public View
{
    Q_OBJECT

public:
    explicit NextButton(const ArtPlacement &art = {}, View *parent = nullptr);

    void setLabel(const QString &label);
    [[nodiscard]] QString label() const;

    [[nodiscard]] View *mcContent() const { return m_mcContent; }
    [[nodiscard]] Shape *mcBg() const { return m_mcBg; }
    [[nodiscard]] TextField *txtLabel() const { return m_txtLabel; }
    [[nodiscard]] Shape *mcPeak() const { return m_mcPeak; }
    [[nodiscard]] Shape *mcMid() const { return m_mcMid; }
    [[nodiscard]] Shape *mcRight() const { return m_mcRight; }

private:
    ArtPlacement m_art;
    Shape *m_mcMid = nullptr;
    Shape *m_mcRight = nullptr;
    View *m_mcContent = nullptr;
    Shape *m_mcBg = nullptr;
    TextField *m_txtLabel = nullptr;
    Shape *m_mcPeak = nullptr;
};
