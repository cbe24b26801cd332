#pragma once

#include "model/services/AlbumRecord.h"
#include "model/services/FeedService.h"
#include "model/services/mastodon/MastodonAccount.h"

// A Pixelfed account's media posts as one album, through the instance's Mastodon-compatible API:
// the account looked up by its acct, then its statuses with media only. Every call of that API
// wants an access token: without one, or where it would go over plain HTTP to another machine,
// nothing is asked.
class PixelfedService : public FeedService<AlbumRecord>
{
public:
    PixelfedService(const QString &base, QString acct, const QString &accessToken,
                    QString title = {});

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<AlbumRecord> read(const QList<FeedRequest> &step,
                                             const QList<FeedReply> &replies) const override;

    // The album of a statuses answer: every picture of every post, in order; nothing when the
    // answer is no list.
    [[nodiscard]] static std::optional<AlbumRecord> album(const QByteArray &body);

private:
    bool m_mayAsk = false;
    MastodonAccount m_account;
    QString m_title;
};
