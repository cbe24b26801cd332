#pragma once

#include "model/services/ServiceDirectory.h"

class FeedLoader;
class VideoRegistry;

// What a playlist uses of the content store: the feed cache its answers go through, the
// registry its videos are entered in, and the services its entry may name.
struct PlaylistServices
{
    FeedLoader *feeds = nullptr;
    VideoRegistry *registry = nullptr;
    ServiceDirectory directory {ServiceHosts()};
};
