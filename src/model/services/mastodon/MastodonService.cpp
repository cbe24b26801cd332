/*
 * Asks an instance for posts and turns the statuses it returns into post records. A hashtag takes
 * one request, an account two: the first answer is then a lookup, and reading it yields the next
 * request instead of posts. Both ways end in the same parsing of a status array.
 */
#include "model/services/mastodon/MastodonService.h"

#include "model/services/HtmlText.h"
#include "model/services/ServiceJson.h"
#include "model/services/ServiceUrl.h"

#include <QJsonArray>

namespace {

// One status: a boost shows the post it boosts. Nothing for a status without an id or text.
std::optional<PostRecord> post(QJsonObject status)
{
    // The whole status is replaced, so the id, text, author and links below all belong to the
    // boosted post and none to the account that boosted it.
    if (status.value(QStringLiteral("reblog")).isObject())
        status = status.value(QStringLiteral("reblog")).toObject();
    PostRecord record;
    record.id = ServiceJson::text(status, QStringLiteral("id"));
    const QJsonValue content = status.value(QStringLiteral("content"));
    // Only the type of the content is tested: an empty string still gives a record, while null or
    // a missing field drops the status.
    if (record.id.isEmpty() || !content.isString())
        return std::nullopt;
    HtmlText::Text text = HtmlText::read(content.toString());
    record.text = std::move(text.text);
    record.links = std::move(text.links);
    const QJsonObject account = status.value(QStringLiteral("account")).toObject();
    record.author = ServiceJson::text(account, QStringLiteral("display_name"));
    if (record.author.isEmpty())
        record.author = ServiceJson::text(account, QStringLiteral("acct"));
    record.avatarUrl = ServiceJson::text(account, QStringLiteral("avatar_static"));
    record.createdAt = ServiceJson::text(status, QStringLiteral("created_at"));
    record.url = ServiceJson::text(status, QStringLiteral("url"));
    // The uri stands in when the status has no url of its own.
    if (record.url.isEmpty())
        record.url = ServiceJson::text(status, QStringLiteral("uri"));
    return record;
}

} // namespace

// The account is built from m_base, m_kind and m_what, and keyPrefix() reads m_base, so those
// members must stay declared before m_account. For a hashtag the account gets an empty acct and
// has nothing to look up.
MastodonService::MastodonService(QString base, Kind kind, QString what)
    : m_base(std::move(base)),
      m_kind(kind),
      m_what(std::move(what)),
      m_account(m_base, keyPrefix(), m_kind == Kind::Account ? m_what : QString(),
                QStringLiteral("exclude_replies=true"))
{
    // One leading "#" is dropped: "#art" is asked for as "art", and a lone "#" becomes empty, for
    // which requests() returns nothing.
    if (m_kind == Kind::Hashtag && m_what.startsWith(u'#'))
        m_what.remove(0, 1);
}

QString MastodonService::keyPrefix() const
{
    // The authority includes a port, so two instances on one host with different ports do not
    // share cache entries.
    return QStringLiteral("mastodon_") + QUrl(m_base).authority() + u'_';
}

QList<FeedRequest> MastodonService::requests() const
{
    if (m_what.isEmpty())
        return {};
    if (m_kind == Kind::Hashtag)
        return {{ServiceUrl::exact(m_base + QStringLiteral("/api/v1/timelines/tag/")
                                   + ServiceUrl::encode(m_what)),
                 keyPrefix() + QStringLiteral("tag_") + m_what}};
    return m_account.lookup();
}

FeedStep<PostRecord> MastodonService::read(const QList<FeedRequest> &step,
                                           const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    const QByteArray &body = std::get<QByteArray>(reply);
    // Only an account has a lookup step; its second answer and the hashtag's answer both fall
    // through to the posts below.
    if (m_kind == Kind::Account && m_account.isLookup(step.value(0))) {
        if (auto next = m_account.statuses(body))
            return QList<FeedRequest> {*next};
        return FeedFailure::Unreadable;
    }
    // An empty array is a good answer without posts; only a body that is no array is unreadable.
    if (auto found = posts(body))
        return std::move(*found);
    return FeedFailure::Unreadable;
}

std::optional<QList<PostRecord>> MastodonService::posts(const QByteArray &body)
{
    const std::optional<QJsonArray> statuses = ServiceJson::array(body);
    if (!statuses)
        return std::nullopt;
    QList<PostRecord> records;
    for (const QJsonValue &status : *statuses) {
        // An entry that is no object becomes an empty one, has no id and is skipped without losing
        // the rest.
        if (auto record = post(status.toObject()))
            records.append(std::move(*record));
    }
    return records;
}
