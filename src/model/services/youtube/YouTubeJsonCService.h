#pragma once

#include "model/services/FeedService.h"
#include "model/services/VideoRecord.h"

#include <QVariantMap>

// The data API's JSON-C lists (a user's uploads, a tag's videos) and single videos.
class YouTubeJsonCService : public FeedService<VideoRecord>
{
public:
    enum class Kind { Channel, Tag, Video };

    // host as the settings give it; id: the user, the tag or the video id.
    YouTubeJsonCService(QString host, Kind kind, QString id);

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<VideoRecord> read(const QList<FeedRequest> &step,
                                             const QList<FeedReply> &replies) const override;

    // The usable videos of a list body (those with a thumbnail), or the one video of a
    // single-video body; nothing for an answer without those members (the service's errors).
    [[nodiscard]] static std::optional<QList<VideoRecord>> records(Kind kind,
                                                                   const QByteArray &body);
    [[nodiscard]] static VideoRecord record(const QVariantMap &item);
    // A usable item of a list answer has a thumbnail.
    [[nodiscard]] static bool hasThumbnail(const QVariantMap &item);

private:
    QString m_host;
    Kind m_kind = Kind::Channel;
    QString m_id;
};
