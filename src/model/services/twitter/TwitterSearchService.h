#pragma once

#include "model/services/FeedService.h"
#include "model/services/PostRecord.h"

// The search service's results for one query, each a post whose page is on the web host.
class TwitterSearchService : public FeedService<PostRecord>
{
public:
    // Hosts as the settings give them.
    TwitterSearchService(QString searchHost, QString webHost, QString query);

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<PostRecord> read(const QList<FeedRequest> &step,
                                            const QList<FeedReply> &replies) const override;

    // The records of an answer body; nothing when it is not a results answer.
    [[nodiscard]] static std::optional<QList<PostRecord>> records(const QByteArray &body,
                                                                  const QString &webHost);
    // web host + "/" + user + "/status/" + id.
    [[nodiscard]] static QString statusUrl(const QString &webHost, const QString &user,
                                           const QString &id);

private:
    QString m_searchHost;
    QString m_webHost;
    QString m_query;
};
