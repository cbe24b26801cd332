#include "model/youtube/TagPlaylist.h"

#include "model/Model.h"
#include "model/services/ServiceHosts.h"
#include "model/services/youtube/YouTubeJsonCService.h"

TagPlaylist::TagPlaylist(Model *model, const QString &id, QObject *parent)
    : BaseYouTubePlaylist(model, TYPE, id,
                          std::make_shared<YouTubeJsonCService>(model->serviceHosts().youtubeApi,
                                                                YouTubeJsonCService::Kind::Tag, id),
                          parent)
{
}
