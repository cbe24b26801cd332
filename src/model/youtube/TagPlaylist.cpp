/*
 * Supplies the request for a tag's videos, with the id as the tag, when load() in the base asks
 * for it.
 */
#include "model/youtube/TagPlaylist.h"

#include "model/Model.h"
#include "model/youtube/YouTubeRequest.h"

TagPlaylist::TagPlaylist(Model *model, const QString &id, QObject *parent)
    : BaseYouTubePlaylist(model, TYPE, id, parent)
{
}

QString TagPlaylist::generateURL() const
{
    return YouTubeRequest::url(model()->settings().youtubeApiHost, YouTubeRequest::TAGS_URL, id(),
                               YouTubeRequest::PARAMS);
}
