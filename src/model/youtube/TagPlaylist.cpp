#include "model/youtube/TagPlaylist.h"

#include "model/Model.h"
#include "model/services/ServiceDirectory.h"
#include "model/services/youtube/YouTubeJsonCService.h"

namespace {

const QStringList kTagKeys {QStringLiteral("tag")};

FeedServicePtr<VideoRecord> serviceOf(Model *model, const QString &id)
{
    for (const QVariant &entry : model->videos().value(QStringLiteral("videoTags")).toList()) {
        const auto named = ServiceEntry::read(entry, kTagKeys);
        if (named && TagPlaylist::label(entry) == id)
            return model->serviceDirectory().taggedVideos(*named);
    }
    return std::make_shared<YouTubeJsonCService>(model->serviceHosts().youtubeApi,
                                                 YouTubeJsonCService::Kind::Tag, id);
}

} // namespace

TagPlaylist::TagPlaylist(Model *model, const QString &id, QObject *parent)
    : BaseYouTubePlaylist(model, TYPE, id, serviceOf(model, id), parent)
{
}

QString TagPlaylist::label(const QVariant &entry)
{
    return ServiceEntry::label(entry, kTagKeys);
}
