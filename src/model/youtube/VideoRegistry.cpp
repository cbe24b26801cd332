/*
 * Keeps shared videos in a hash by id; null videos are ignored, unknown ids give null.
 */
#include "model/youtube/VideoRegistry.h"

#include "model/youtube/YouTubeVideo.h"

std::shared_ptr<YouTubeVideo> VideoRegistry::get(const QString &id) const
{
    return m_videos.value(id);
}

void VideoRegistry::add(std::shared_ptr<YouTubeVideo> video)
{
    if (video)
        m_videos.insert(video->id(), std::move(video));
}
