#pragma once

#include "model/services/AlbumRecord.h"
#include "model/services/FeedService.h"
#include "model/services/flickr/FlickrRequest.h"

// A Flickr photoset: its info answer and its photo list, asked for together and kept together.
// The application's key goes only over HTTPS or to this machine.
class FlickrAlbumService : public FeedService<AlbumRecord>
{
public:
    static inline const QString META_KEY = QStringLiteral("photos_flickr_meta_");
    static inline const QString LIST_KEY = QStringLiteral("photos_flickr_list_");

    // base: the REST host's base URL.
    FlickrAlbumService(QString base, QString apiKey, QString photosetId);

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<AlbumRecord> read(const QList<FeedRequest> &step,
                                             const QList<FeedReply> &replies) const override;

private:
    FlickrRequest m_calls;
    QString m_id;
};
