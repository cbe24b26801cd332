#pragma once

#include "model/services/FeedService.h"
#include "model/services/PostRecord.h"
#include "model/services/mastodon/MastodonAccount.h"

#include <QJsonObject>

// A Mastodon instance, no account needed: an account's public posts without replies (the account
// looked up by its acct, then the first page of its statuses) or a hashtag's public timeline.
class MastodonService : public FeedService<PostRecord>
{
public:
    enum class Kind { Account, Hashtag };

    // base: the instance's base URL; what: the acct, or the tag with or without its "#".
    MastodonService(QString base, Kind kind, QString what);

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<PostRecord> read(const QList<FeedRequest> &step,
                                            const QList<FeedReply> &replies) const override;

    // The posts of a statuses answer (an array of statuses); nothing when it is no array.
    [[nodiscard]] static std::optional<QList<PostRecord>> posts(const QByteArray &body);

private:
    [[nodiscard]] QString keyPrefix() const;

    QString m_base;
    Kind m_kind = Kind::Account;
    QString m_what;
    MastodonAccount m_account;
};
