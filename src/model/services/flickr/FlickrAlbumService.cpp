/*
 * Loads one Flickr album with two requests, one for its details and one for its photos, and merges
 * the answers into a single AlbumRecord. read() relies on the order requests() sets: details
 * first, photos second.
 */
#include "model/services/flickr/FlickrAlbumService.h"

#include "model/services/ServiceUrl.h"
#include "model/services/flickr/FlickrAnswer.h"

#include <QJsonArray>

FlickrAlbumService::FlickrAlbumService(QString base, QString apiKey, QString photosetId)
    : m_calls(std::move(base), std::move(apiKey)), m_id(std::move(photosetId))
{
}

QList<FeedRequest> FlickrAlbumService::requests() const
{
    // Both calls go through m_calls, which holds the key, so a base URL that may not carry it gets
    // no request at all.
    if (m_id.isEmpty() || !ServiceUrl::mayCarryKey(m_calls.baseUrl()))
        return {};
    return {{m_calls.getInfo(m_id), META_KEY + m_id}, {m_calls.getPhotos(m_id), LIST_KEY + m_id}};
}

FeedStep<AlbumRecord> FlickrAlbumService::read(const QList<FeedRequest> &,
                                               const QList<FeedReply> &replies) const
{
    // Guards at(0) and at(1) below, for example when requests() gave nothing to ask.
    if (replies.size() != 2)
        return FeedFailure::Unsupported;
    for (const FeedReply &reply : replies) {
        // Both replies are checked before either body is dereferenced, and the first failure is
        // the one returned.
        if (const auto failure = replyFailure(reply))
            return *failure;
    }
    // Both or nothing: half an album is asked for again in full.
    const std::optional<QJsonObject> meta = FlickrAnswer::photoset(*replies.at(0).body);
    const std::optional<QJsonArray> list = FlickrAnswer::photoList(*replies.at(1).body);
    if (!meta || !list)
        return FeedFailure::Unreadable;
    AlbumRecord album;
    album.title = FlickrAnswer::title(*meta);
    album.description = FlickrAnswer::description(*meta);
    album.count = FlickrAnswer::count(meta, list);
    for (const QJsonValue &photo : *list) {
        album.photos.append({FlickrAnswer::thumbnailUrl(photo.toObject()),
                             FlickrAnswer::photoUrl(photo.toObject()),
                             {}});
    }
    return QList<AlbumRecord> {album};
}
