#pragma once

#include "model/services/FeedService.h"
#include "model/services/VideoRecord.h"

// A PeerTube instance: a channel's videos or the videos carrying a tag, newest first.
class PeerTubeService : public FeedService<VideoRecord>
{
public:
    enum class Kind { Channel, Tag };
    static constexpr int MAX_RESULTS = 30;

    // base: the instance's base URL; what: the channel's handle (name or name@host), or the tag.
    PeerTubeService(QString base, Kind kind, QString what);

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<VideoRecord> read(const QList<FeedRequest> &step,
                                             const QList<FeedReply> &replies) const override;

    // The videos of a video list answer, their pictures and watch pages on base; nothing when
    // it has no data list.
    [[nodiscard]] static std::optional<QList<VideoRecord>> videos(const QString &base,
                                                                  const QByteArray &body);

private:
    QString m_base;
    Kind m_kind = Kind::Channel;
    QString m_what;
};
