/*
 * Supplies the request for a user's uploads: load() in the base calls generateURL(), which puts
 * the id into the user path.
 */
#include "model/youtube/ChannelPlaylist.h"

#include "model/Model.h"
#include "model/youtube/YouTubeRequest.h"

ChannelPlaylist::ChannelPlaylist(Model *model, const QString &id, QObject *parent)
    : BaseYouTubePlaylist(model, TYPE, id, parent)
{
}

QString ChannelPlaylist::generateURL() const
{
    return YouTubeRequest::url(model()->settings().youtubeApiHost, YouTubeRequest::USER_URL, id(),
                               YouTubeRequest::PARAMS);
}
