/*
 * Turns one query into a single search request, and the answer to it into posts. The body or the
 * failure that comes back goes through read(), which passes a body on to records(); that fills one
 * post per result and links it to its page through statusUrl(). A body without a results list ends
 * as Unreadable, while an empty list is a success with no posts.
 */
#include "model/services/twitter/TwitterSearchService.h"

#include "model/Settings.h"
#include "model/services/twitter/TwitterSearchReader.h"
#include "model/services/twitter/TwitterSearchRequest.h"

#include <QVariantMap>

namespace {

// Whole numbers stay exact: the reader gives them as 64-bit integers.
QString idText(const QVariant &id)
{
    switch (id.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        return id.toString();
    case QMetaType::Double:
        // Format 'f' without decimals writes every digit: 1e20 becomes "100000000000000000000",
        // where an exponent form would break the status link.
        return QString::number(id.toDouble(), 'f', 0);
    default:
        return {};
    }
}

} // namespace

TwitterSearchService::TwitterSearchService(QString searchHost, QString webHost, QString query)
    : m_searchHost(std::move(searchHost)), m_webHost(std::move(webHost)), m_query(std::move(query))
{
}

QList<FeedRequest> TwitterSearchService::requests() const
{
    return {{TwitterSearchRequest::url(m_searchHost, m_query),
             TwitterSearchRequest::cacheKey(m_query)}};
}

FeedStep<PostRecord> TwitterSearchService::read(const QList<FeedRequest> &,
                                                const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    if (auto posts = records(std::get<QByteArray>(reply), m_webHost))
        return std::move(*posts);
    return FeedFailure::Unreadable;
}

std::optional<QList<PostRecord>> TwitterSearchService::records(const QByteArray &body,
                                                               const QString &webHost)
{
    const std::optional<QVariantList> results = TwitterSearchReader::results(body);
    if (!results)
        return std::nullopt;
    QList<PostRecord> posts;
    posts.reserve(results->size());
    for (const QVariant &entry : *results) {
        // An entry that is not an object becomes an empty map and still gives a post, with empty
        // fields, so the posts keep the answer's length and order.
        const QVariantMap result = entry.toMap();
        PostRecord post;
        post.id = idText(result.value(QStringLiteral("id")));
        post.author = result.value(QStringLiteral("from_user")).toString();
        post.text = result.value(QStringLiteral("text")).toString();
        post.createdAt = result.value(QStringLiteral("created_at")).toString();
        post.avatarUrl = result.value(QStringLiteral("profile_image_url")).toString();
        // Uses the author and the id, so both must be set before this line.
        post.url = statusUrl(webHost, post.author, post.id);
        posts.append(std::move(post));
    }
    return posts;
}

QString TwitterSearchService::statusUrl(const QString &webHost, const QString &user,
                                        const QString &id)
{
    // A slash in the user name becomes %2F, so the name stays one path segment.
    return Settings::serviceBaseUrl(webHost) + u'/'
        + QString::fromUtf8(QUrl::toPercentEncoding(user)) + QStringLiteral("/status/") + id;
}
