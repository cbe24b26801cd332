#pragma once

#include "platform/View.h"

class Shape;

// A picture in a dark inner border, a white rounded outline and the video frame, optionally
// with the play mark in the middle. Sized from the picture as it measures when the frame is made.
class FancyThumbnail : public View
{
    Q_OBJECT

public:
    static constexpr qreal MARGIN = 6;

    explicit FancyThumbnail(View *photo, bool playButton = false, View *parent = nullptr);

    [[nodiscard]] View *photo() const { return m_photo; }
    [[nodiscard]] Shape *innerBorder() const { return m_innerBorder; }
    [[nodiscard]] Shape *outerBorder() const { return m_outerBorder; }
    [[nodiscard]] View *playMark() const { return m_playMark; }
    [[nodiscard]] View *frame() const { return m_frame; }
    [[nodiscard]] bool hasPlayButton() const { return m_playMark != nullptr; }

private:
    View *m_photo = nullptr;
    Shape *m_innerBorder = nullptr;
    Shape *m_outerBorder = nullptr;
    View *m_playMark = nullptr;
    View *m_frame = nullptr;
};
