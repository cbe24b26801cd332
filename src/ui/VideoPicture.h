#pragma once

#include "utils/RemoteImage.h"

class YouTubeVideo;

// A video's thumbnail: a THUMB_WIDTH x THUMB_HEIGHT box, the picture stretched into it once it has
// arrived through the queue.
class VideoPicture : public RemoteImage
{
    Q_OBJECT

public:
    // The box, in pixels, on every screen.
    static constexpr int THUMB_WIDTH = 120;
    static constexpr int THUMB_HEIGHT = 90;

    VideoPicture(const YouTubeVideo &video, LoaderQueue *pictures, View *parent = nullptr);
};
