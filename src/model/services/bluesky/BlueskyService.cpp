/*
 * Asks a Bluesky AppView for an author's feed and turns the answer into post records. requests()
 * gives one request or none, and read() hands the body of its single reply to posts(), which
 * builds each record with post() and its link ranges with links(). An answer without a feed list
 * is unreadable as a whole, while a malformed item is only left out.
 */
#include "model/services/bluesky/BlueskyService.h"

#include "model/services/ServiceJson.h"
#include "model/services/ServiceUrl.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The links of a post's facets; their ranges count UTF-8 bytes of the text.
QList<PostLink> links(const QString &text, const QJsonArray &facets)
{
    // PostLink counts QChars, so each byte offset has to be converted through the encoded text.
    const QByteArray bytes = text.toUtf8();
    // Bounded as a double first: an offset past any integer is no offset into this text.
    const auto position = [&bytes](double byte) {
        const double at = qBound(0.0, byte, double(bytes.size()));
        // Decodes the bytes before the offset and counts the result: in "é ab" the first letter
        // takes two bytes, so byte 3 is position 2.
        return QString::fromUtf8(bytes.left(qsizetype(at))).size();
    };
    QList<PostLink> found;
    for (const QJsonValue &facet : facets) {
        const QJsonObject index = facet.toObject().value(QStringLiteral("index")).toObject();
        const QJsonValue start = index.value(QStringLiteral("byteStart"));
        const QJsonValue end = index.value(QStringLiteral("byteEnd"));
        // A missing offset would otherwise read as 0 and stretch the link to the start of the
        // text.
        if (!start.isDouble() || !end.isDouble())
            continue;
        for (const QJsonValue &feature :
             facet.toObject().value(QStringLiteral("features")).toArray()) {
            const QJsonObject object = feature.toObject();
            const QString uri = ServiceJson::text(object, QStringLiteral("uri"));
            const QUrl url(uri, QUrl::StrictMode);
            // A feature of another type or scheme gives no range, and its words stay plain text.
            if (ServiceJson::text(object, QStringLiteral("$type"))
                    != QLatin1String("app.bsky.richtext.facet#link")
                || (url.scheme() != QLatin1String("https")
                    && url.scheme() != QLatin1String("http")))
                continue;
            const qsizetype from = position(start.toDouble());
            const qsizetype to = position(end.toDouble());
            // Both ends are clamped to the text, so a range beyond it comes out empty: in a text
            // of 5 bytes, 10 to 20 becomes 5 to 5. A reversed range is dropped here as well.
            if (to > from)
                found.append({from, to - from, uri});
        }
    }
    return found;
}

std::optional<PostRecord> post(const QJsonObject &item)
{
    const QJsonObject view = item.value(QStringLiteral("post")).toObject();
    const QJsonObject record = view.value(QStringLiteral("record")).toObject();
    const QJsonObject author = view.value(QStringLiteral("author")).toObject();
    const QString uri = ServiceJson::text(view, QStringLiteral("uri"));
    const QString handle = ServiceJson::text(author, QStringLiteral("handle"));
    const QJsonValue text = record.value(QStringLiteral("text"));
    // at://<did>/app.bsky.feed.post/<record key>
    const QString key = uri.section(u'/', -1);
    // The page address built below needs both the key and the handle. The text only has to be a
    // string, so a post with empty text is kept.
    if (!uri.startsWith(QLatin1String("at://")) || key.isEmpty() || handle.isEmpty()
        || !text.isString())
        return std::nullopt;
    PostRecord out;
    out.id = uri;
    out.text = text.toString();
    // The ranges belong to exactly this string; changing out.text afterwards would shift the links
    // off their words.
    out.links = links(out.text, record.value(QStringLiteral("facets")).toArray());
    out.author = ServiceJson::text(author, QStringLiteral("displayName"));
    // The display name is optional, and the handle, checked above, is never empty here.
    if (out.author.isEmpty())
        out.author = handle;
    out.avatarUrl = ServiceJson::text(author, QStringLiteral("avatar"));
    out.createdAt = ServiceJson::text(record, QStringLiteral("createdAt"));
    // Handle and key come from the answer; encoding keeps a "/" or "?" in them from changing the
    // path.
    out.url = BlueskyService::WEB + QStringLiteral("/profile/") + ServiceUrl::encode(handle)
        + QStringLiteral("/post/") + ServiceUrl::encode(key);
    return out;
}

} // namespace

BlueskyService::BlueskyService(QString base, Kind kind, QString what)
    : m_base(std::move(base)), m_kind(kind), m_what(std::move(what))
{
}

QList<FeedRequest> BlueskyService::requests() const
{
    // An empty name would send the actor parameter without a value.
    if (m_kind == Kind::Hashtag || m_what.isEmpty())
        return {};
    // The name beside the URL holds the host's authority as well as the author, so the same handle
    // on two hosts gets two names.
    return {{ServiceUrl::exact(m_base + QStringLiteral("/xrpc/app.bsky.feed.getAuthorFeed?actor=")
                               + ServiceUrl::encode(m_what)
                               + QStringLiteral("&filter=posts_no_replies")),
             QStringLiteral("bluesky_") + QUrl(m_base).authority() + QStringLiteral("_author_")
                 + m_what}};
}

FeedStep<PostRecord> BlueskyService::read(const QList<FeedRequest> &,
                                          const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    if (auto found = posts(std::get<QByteArray>(reply)))
        return std::move(*found);
    return FeedFailure::Unreadable;
}

std::optional<QList<PostRecord>> BlueskyService::posts(const QByteArray &body)
{
    // A body that is no JSON object is read as an empty one and fails the same test as a missing
    // feed. An empty feed array is a valid answer with no posts.
    const QJsonValue feed
        = ServiceJson::object(body).value_or(QJsonObject()).value(QStringLiteral("feed"));
    if (!feed.isArray())
        return std::nullopt;
    QList<PostRecord> records;
    for (const QJsonValue &item : feed.toArray()) {
        // The filter leaves replies out; one that slips through stays out too.
        if (item.toObject().contains(QStringLiteral("reply")))
            continue;
        if (auto record = post(item.toObject()))
            records.append(std::move(*record));
    }
    return records;
}
