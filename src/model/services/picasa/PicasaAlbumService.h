/*
 * Declares an album source that needs one request and one answer. The user and album parts of the
 * name are kept apart and used for both the request's URL and its cache key.
 */
#pragma once

#include "model/services/AlbumRecord.h"
#include "model/services/FeedService.h"
#include "model/services/picasa/PicasaRequest.h"

// A Picasa web album, named "user/album": one feed answer holds its data and its photos.
class PicasaAlbumService : public FeedService<AlbumRecord>
{
public:
    static inline const QString META_KEY = QStringLiteral("photos_picasa_meta_");

    PicasaAlbumService(QString base, const QString &userAndAlbum);

    // User "anna" with album "42" gives "photos_picasa_meta_anna_42"; requests() files the answer
    // under this key.
    [[nodiscard]] QString cacheKey() const { return META_KEY + m_user + u'_' + m_albumId; }
    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<AlbumRecord> read(const QList<FeedRequest> &step,
                                             const QList<FeedReply> &replies) const override;

private:
    PicasaRequest m_request;
    QString m_user;
    QString m_albumId;
};
