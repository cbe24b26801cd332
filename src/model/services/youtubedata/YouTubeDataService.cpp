/*
 * Asks for videos by id, by channel or by tag and turns the answers into VideoRecords. Ids and
 * tags need one request. A channel needs two: requests() asks for the channel, read() takes the
 * uploads playlist from that answer and returns a second request, and the answer to this one goes
 * to videos(). The object keeps no note of the step it is in; read() learns it from the cache key
 * of the request that was answered.
 */
#include "model/services/youtubedata/YouTubeDataService.h"

#include "model/services/ServiceJson.h"
#include "model/services/ServiceUrl.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// More than a cache name: read() knows the second step of a channel by this prefix. The request
// and the test must share it, and the first step's key, "youtubedata_channel_" and the handle,
// must not begin with it.
const QString kUploadsKey = QStringLiteral("youtubedata_uploads_");

// The largest thumbnail that fits the rows' picture best: default is 120 x 90.
QString thumbnail(const QJsonObject &snippet)
{
    const QJsonObject thumbnails = snippet.value(QStringLiteral("thumbnails")).toObject();
    // The order is the preference: medium is tried only when default has no URL, and high only
    // when medium has none either.
    for (const QString &size :
         {QStringLiteral("default"), QStringLiteral("medium"), QStringLiteral("high")}) {
        const QString url = ServiceJson::textAt(thumbnails, {size, QStringLiteral("url")});
        if (!url.isEmpty())
            return url;
    }
    return {};
}

// The video's id in each kind of item: a videos item's id, a search item's id.videoId, a
// playlist item's snippet.resourceId.videoId.
QString videoId(const QJsonObject &item)
{
    if (item.value(QStringLiteral("id")).isString())
        return item.value(QStringLiteral("id")).toString();
    const QString searched
        = ServiceJson::textAt(item, {QStringLiteral("id"), QStringLiteral("videoId")});
    if (!searched.isEmpty())
        return searched;
    return ServiceJson::textAt(
        item, {QStringLiteral("snippet"), QStringLiteral("resourceId"), QStringLiteral("videoId")});
}

} // namespace

YouTubeDataService::YouTubeDataService(QString base, QString key, QString watchBase, Kind kind,
                                       QStringList what)
    : m_base(std::move(base)),
      m_key(std::move(key)),
      m_watchBase(std::move(watchBase)),
      m_kind(kind),
      m_what(std::move(what))
{
    // Dropping empty entries once here lets requests() rely on isEmpty() alone: when it is false,
    // first() is a real handle or tag. Duplicates stay.
    m_what.removeAll(QString());
}

// Joins the parameters as they stand, so callers must encode their values first. The application's
// key is encoded and added here, in one place, for every method.
FeedRequest YouTubeDataService::request(const QString &method, const QString &parameters,
                                        const QString &key) const
{
    // The cache key never holds the application's key.
    return {ServiceUrl::exact(m_base + QStringLiteral("/youtube/v3/") + method + u'?' + parameters
                              + QStringLiteral("&key=") + ServiceUrl::encode(m_key)),
            key};
}

QList<FeedRequest> YouTubeDataService::requests() const
{
    // Comes before any URL is built, so the key is not put on a base that may not carry it. The
    // calls of first() below also need the list to be non-empty.
    if (m_what.isEmpty() || m_key.isEmpty() || !ServiceUrl::mayCarryKey(m_base))
        return {};
    const QString results = QStringLiteral("&maxResults=") + QString::number(MAX_RESULTS);
    switch (m_kind) {
    // Each id is encoded by itself and the separator is written as %2C: "a" and "b" give id=a%2Cb
    // and the cache key "youtubedata_videos_a,b". The same ids in another order have another key.
    case Kind::Videos: {
        QStringList ids;
        for (const QString &id : m_what)
            ids.append(ServiceUrl::encode(id));
        return {request(QStringLiteral("videos"),
                        QStringLiteral("part=snippet%2Cstatistics&id=")
                            + ids.join(QStringLiteral("%2C")),
                        QStringLiteral("youtubedata_videos_") + m_what.join(u','))};
    }
    case Kind::Channel: {
        // "name" and "@name" both become "@name" and so share one request and one cache entry.
        // Entries after the first are not used.
        QString handle = m_what.first();
        if (!handle.startsWith(u'@'))
            handle.prepend(u'@');
        return {
            request(QStringLiteral("channels"),
                    QStringLiteral("part=contentDetails&forHandle=") + ServiceUrl::encode(handle),
                    QStringLiteral("youtubedata_channel_") + handle)};
    }
    case Kind::Tag:
        // Asks for the newest videos first; as with a channel, only the first entry counts.
        return {request(QStringLiteral("search"),
                        QStringLiteral("part=snippet&type=video&order=date&q=")
                            + ServiceUrl::encode(m_what.first()) + results,
                        QStringLiteral("youtubedata_tag_") + m_what.first())};
    }
    return {};
}

FeedStep<VideoRecord> YouTubeDataService::read(const QList<FeedRequest> &step,
                                               const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    const QByteArray &body = std::get<QByteArray>(reply);
    // value(0) gives a default request for an empty step, where at(0) would need one to be there.
    if (m_kind == Kind::Channel && !step.value(0).cacheKey.startsWith(kUploadsKey)) {
        // Each missing level falls back to an empty one, and at(0) of an empty array is an
        // undefined value. A body without items and a handle without a channel therefore both end
        // at the test for an empty playlist id.
        const QJsonArray items = ServiceJson::object(body)
                                     .value_or(QJsonObject())
                                     .value(QStringLiteral("items"))
                                     .toArray();
        const QString uploads
            = ServiceJson::textAt(items.at(0).toObject(),
                                  {QStringLiteral("contentDetails"),
                                   QStringLiteral("relatedPlaylists"), QStringLiteral("uploads")});
        if (uploads.isEmpty())
            return FeedFailure::Unreadable;
        // Returning requests in place of records makes this an intermediate step. The new key
        // begins with kUploadsKey, so the next read() goes on to videos(); with another prefix it
        // would look for a channel again.
        return QList<FeedRequest> {
            request(QStringLiteral("playlistItems"),
                    QStringLiteral("part=snippet&playlistId=") + ServiceUrl::encode(uploads)
                        + QStringLiteral("&maxResults=") + QString::number(MAX_RESULTS),
                    kUploadsKey + uploads)};
    }
    if (auto found = videos(body, m_watchBase))
        return std::move(*found);
    return FeedFailure::Unreadable;
}

std::optional<QList<VideoRecord>> YouTubeDataService::videos(const QByteArray &body,
                                                             const QString &watchBase)
{
    // A body that is no JSON object and one without items both give a value that is not an array,
    // and so nothing.
    const QJsonValue items
        = ServiceJson::object(body).value_or(QJsonObject()).value(QStringLiteral("items"));
    if (!items.isArray())
        return std::nullopt;
    QList<VideoRecord> records;
    for (const QJsonValue &entry : items.toArray()) {
        const QJsonObject item = entry.toObject();
        const QJsonObject snippet = item.value(QStringLiteral("snippet")).toObject();
        VideoRecord record;
        record.id = videoId(item);
        record.thumbnailUrl = thumbnail(snippet);
        // An item without an id or a picture is skipped, not an error: if that holds for all of
        // them the result is an empty list, which differs from nothing.
        if (record.id.isEmpty() || record.thumbnailUrl.isEmpty())
            continue;
        record.title = ServiceJson::text(snippet, QStringLiteral("title"));
        record.user = ServiceJson::text(snippet, QStringLiteral("channelTitle"));
        record.uploaded = ServiceJson::text(snippet, QStringLiteral("publishedAt"));
        const QJsonObject statistics = item.value(QStringLiteral("statistics")).toObject();
        // Only the request by ids asks for the statistics part; for the other answers this looks
        // into an empty object.
        record.views = ServiceJson::count(statistics.value(QStringLiteral("viewCount")));
        record.watchUrl = watchBase + QStringLiteral("/watch?v=") + ServiceUrl::encode(record.id);
        records.append(std::move(record));
    }
    return records;
}
