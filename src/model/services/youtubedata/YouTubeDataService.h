#pragma once

#include "model/services/FeedService.h"
#include "model/services/VideoRecord.h"

#include <QStringList>

// The YouTube Data API v3 with the application's key: videos by id in one request, a channel's
// uploads (the channel by its handle, then its uploads playlist) and a tag search. The key goes
// only over HTTPS or to this machine; elsewhere nothing is asked for.
class YouTubeDataService : public FeedService<VideoRecord>
{
public:
    enum class Kind { Videos, Channel, Tag };
    // Videos of a list answer.
    static constexpr int MAX_RESULTS = 30;

    // base: the API's base URL; watchBase: where a video's page is; what: the ids, the handle
    // (with or without its "@") or the tag.
    YouTubeDataService(QString base, QString key, QString watchBase, Kind kind, QStringList what);

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<VideoRecord> read(const QList<FeedRequest> &step,
                                             const QList<FeedReply> &replies) const override;

    // The videos of a videos, playlistItems or search answer; nothing without an items list.
    [[nodiscard]] static std::optional<QList<VideoRecord>> videos(const QByteArray &body,
                                                                  const QString &watchBase);

private:
    [[nodiscard]] FeedRequest request(const QString &method, const QString &parameters,
                                      const QString &key) const;

    QString m_base;
    QString m_key;
    QString m_watchBase;
    Kind m_kind = Kind::Videos;
    QStringList m_what;
};
