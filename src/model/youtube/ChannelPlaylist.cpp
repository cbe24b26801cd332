/*
 * Chooses the service for a channel entry and leaves loading to the base class. An entry that
 * read() accepts goes to the directory; the text of any other becomes a YouTubeJsonCService
 * channel request.
 */
#include "model/youtube/ChannelPlaylist.h"

#include "model/services/youtube/YouTubeJsonCService.h"

namespace {

const QStringList kChannelKeys {QStringLiteral("channel")};

FeedServicePtr<VideoRecord> serviceOf(const ServiceDirectory &directory, const QVariant &entry)
{
    if (const auto named = ServiceEntry::read(entry, kChannelKeys))
        return directory.channelVideos(*named);
    return std::make_shared<YouTubeJsonCService>(
        directory.hosts().youtubeApiHost, YouTubeJsonCService::Kind::Channel, entry.toString());
}

} // namespace

// label() is static and serviceOf() a free function because both run before the base class is
// constructed.
ChannelPlaylist::ChannelPlaylist(const PlaylistServices &services, const QVariant &entry,
                                 QObject *parent)
    : BaseYouTubePlaylist(services, TYPE, label(entry), serviceOf(services.directory, entry),
                          parent)
{
}

QString ChannelPlaylist::label(const QVariant &entry)
{
    return ServiceEntry::label(entry, kChannelKeys);
}
