/*
 * Hands the video's thumbnail address and a fixed size to RemoteImage's constructor.
 */
#include "ui/VideoPicture.h"

#include "model/youtube/YouTubeVideo.h"

VideoPicture::VideoPicture(const YouTubeVideo &video, LoaderQueue *pictures, View *parent)
    : RemoteImage(pictures, QUrl(video.thumbnailUrl()), QSizeF(THUMB_WIDTH, THUMB_HEIGHT), parent)
{
}
