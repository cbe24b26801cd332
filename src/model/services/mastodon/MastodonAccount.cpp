/*
 * Builds the two chained requests for an account's statuses; it sends nothing and keeps no
 * progress. The caller starts with the lookup, recognises its answer by the request it belongs to,
 * and hands that body back to get the second request.
 */
#include "model/services/mastodon/MastodonAccount.h"

#include "model/services/ServiceJson.h"
#include "model/services/ServiceUrl.h"

MastodonAccount::MastodonAccount(QString base, QString keyPrefix, QString acct, QString filters,
                                 QString bearerToken)
    : m_base(std::move(base)),
      m_keyPrefix(std::move(keyPrefix)),
      m_acct(std::move(acct)),
      m_filters(std::move(filters)),
      m_bearerToken(std::move(bearerToken))
{
}

QList<FeedRequest> MastodonAccount::lookup() const
{
    if (m_acct.isEmpty())
        return {};
    return {{ServiceUrl::exact(m_base + QStringLiteral("/api/v1/accounts/lookup?acct=")
                               + ServiceUrl::encode(m_acct)),
             m_keyPrefix + QStringLiteral("lookup_") + m_acct, m_bearerToken}};
}

bool MastodonAccount::isLookup(const FeedRequest &request) const
{
    // The cache key alone tells the two steps apart, so this prefix must match the one lookup()
    // writes; the second request's key goes on with "statuses_" instead.
    return request.cacheKey.startsWith(m_keyPrefix + QStringLiteral("lookup_"));
}

std::optional<FeedRequest> MastodonAccount::statuses(const QByteArray &lookupAnswer) const
{
    // A body that is no object is read as an empty one and so ends like an answer without an id.
    const QString id = ServiceJson::text(ServiceJson::object(lookupAnswer).value_or(QJsonObject()),
                                         QStringLiteral("id"));
    if (id.isEmpty())
        return std::nullopt;
    return FeedRequest {ServiceUrl::exact(m_base + QStringLiteral("/api/v1/accounts/")
                                          + ServiceUrl::encode(id) + QStringLiteral("/statuses?")
                                          + m_filters),
                        m_keyPrefix + QStringLiteral("statuses_") + id, m_bearerToken};
}
