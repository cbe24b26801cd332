/*
 * Fetches one web album with a single request and returns it as a list of exactly one record. The
 * constructor splits the given name into user and album, which make up both the URL and the cache
 * key. Reading separates a failed or undecodable reply from a decoded one without album data.
 */
#include "model/services/picasa/PicasaAlbumService.h"

#include "model/services/picasa/PicasaAnswer.h"

#include <QJsonArray>

// "anna/42/x" gives user "anna" and album "42", the rest being ignored; without a slash the album
// id is empty.
PicasaAlbumService::PicasaAlbumService(QString base, const QString &userAndAlbum)
    : m_request(std::move(base)),
      m_user(userAndAlbum.section(u'/', 0, 0)),
      m_albumId(userAndAlbum.section(u'/', 1, 1))
{
}

QList<FeedRequest> PicasaAlbumService::requests() const
{
    return {{m_request.album(m_user, m_albumId), cacheKey()}};
}

FeedStep<AlbumRecord> PicasaAlbumService::read(const QList<FeedRequest> &,
                                               const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    bool decoded = false;
    const std::optional<QJsonObject> data
        = PicasaAnswer::data(std::get<QByteArray>(reply), &decoded);
    // An HTML error page is no answer of the service; JSON without data is an album without
    // photos, kept for the day.
    if (!decoded)
        return FeedFailure::Unreadable;
    AlbumRecord album;
    if (data) {
        album.title = PicasaAnswer::title(*data);
        album.description = PicasaAnswer::description(*data);
        album.count = PicasaAnswer::count(data);
        // The braces fill the photo record by position, thumbnail first and full picture second,
        // so the order must follow the record's fields.
        for (const QJsonValue &item : PicasaAnswer::items(*data)) {
            album.photos.append({PicasaAnswer::thumbnailUrl(item.toObject()),
                                 PicasaAnswer::photoUrl(item.toObject()),
                                 {}});
        }
    }
    return QList<AlbumRecord> {album};
}
