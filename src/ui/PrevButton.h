#pragma once

#include "platform/View.h"
#include "ui/BarButtonArt.h"

class Shape;
class TextField;

// The title bar's back button: a face with a pointed left end around a label, on a dark rim.
// Its middle stretches with the label. One touch target; its pieces take no touches.
class PrevButton : public View
{
    Q_OBJECT

public:
    static constexpr int MAX_LABEL = 11;

    explicit PrevButton(const ArtPlacement &art = {}, View *parent = nullptr);

    // A label longer than MAX_LABEL characters is cut to its first keep characters and "...".
    void setLabel(const QString &label, int keep = 7);
    [[nodiscard]] QString label() const;

    [[nodiscard]] View *mcContent() const { return m_mcContent; }
    [[nodiscard]] Shape *mcBg() const { return m_mcBg; }
    [[nodiscard]] TextField *txtLabel() const { return m_txtLabel; }
    [[nodiscard]] Shape *innerRight() const { return m_innerRight; }
    [[nodiscard]] Shape *mcMid() const { return m_mcMid; }
    [[nodiscard]] Shape *mcRight() const { return m_mcRight; }

private:
    ArtPlacement m_art;
    Shape *m_mcMid = nullptr;
    Shape *m_mcRight = nullptr;
    View *m_mcContent = nullptr;
    Shape *m_mcBg = nullptr;
    TextField *m_txtLabel = nullptr;
    Shape *m_innerRight = nullptr;
};
