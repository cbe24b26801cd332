#pragma once

#include "model/services/FeedService.h"

// An account's statuses on a Mastodon-compatible API, in two steps: the account looked up by its
// acct, then the first page of its statuses with the given filters. Cache keys start with the
// prefix of the service asking.
class MastodonAccount
{
public:
    // filters: the statuses query, such as "exclude_replies=true"; bearerToken: the access
    // token both requests carry, if the instance wants one.
    MastodonAccount(QString base, QString keyPrefix, QString acct, QString filters,
                    QString bearerToken = {});

    // The lookup request; none without an acct.
    [[nodiscard]] QList<FeedRequest> lookup() const;
    [[nodiscard]] bool isLookup(const FeedRequest &request) const;
    // The statuses request of the account a lookup answer names; nothing without its id.
    [[nodiscard]] std::optional<FeedRequest> statuses(const QByteArray &lookupAnswer) const;

private:
    QString m_base;
    QString m_keyPrefix;
    QString m_acct;
    QString m_filters;
    QString m_bearerToken;
};
