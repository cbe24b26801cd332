#include "model/youtube/ChannelPlaylist.h"

#include "model/Model.h"
#include "model/services/ServiceDirectory.h"
#include "model/services/youtube/YouTubeJsonCService.h"

namespace {

const QStringList kChannelKeys {QStringLiteral("channel")};

FeedServicePtr<VideoRecord> serviceOf(Model *model, const QVariant &entry)
{
    if (const auto named = ServiceEntry::read(entry, kChannelKeys))
        return model->serviceDirectory().channelVideos(*named);
    return std::make_shared<YouTubeJsonCService>(
        model->serviceHosts().youtubeApi, YouTubeJsonCService::Kind::Channel, entry.toString());
}

} // namespace

ChannelPlaylist::ChannelPlaylist(Model *model, const QVariant &entry, QObject *parent)
    : BaseYouTubePlaylist(model, TYPE, label(entry), serviceOf(model, entry), parent)
{
}

QString ChannelPlaylist::label(const QVariant &entry)
{
    return ServiceEntry::label(entry, kChannelKeys);
}
