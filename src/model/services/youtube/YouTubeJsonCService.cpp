/*
 * Fetches a user's uploads, a tag's videos or one video, each with a single request chosen by the
 * kind given at construction. The same kind later tells records() how to read the body, because a
 * list and a single video have different shapes. Both shapes end in record(), which maps one
 * item's members to a VideoRecord; a body without the expected members ends as Unreadable.
 */
#include "model/services/youtube/YouTubeJsonCService.h"

#include "model/services/youtube/YouTubeReader.h"
#include "model/services/youtube/YouTubeRequest.h"

namespace {

// Nothing for a key that is missing or does not convert, which keeps "no figure" apart from a real
// 0; the caller picks the default. A text such as "12" converts too.
std::optional<double> number(const QVariantMap &item, const QString &key)
{
    bool ok = false;
    const double value = item.value(key).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

YouTubeJsonCService::YouTubeJsonCService(QString host, Kind kind, QString id)
    : m_host(std::move(host)), m_kind(kind), m_id(std::move(id))
{
}

QList<FeedRequest> YouTubeJsonCService::requests() const
{
    switch (m_kind) {
    case Kind::Channel:
        return {{YouTubeRequest::listUrl(m_host, YouTubeRequest::USER_URL, m_id),
                 YouTubeRequest::playlistKey(QStringLiteral("channel"), m_id)}};
    case Kind::Tag:
        return {{YouTubeRequest::listUrl(m_host, YouTubeRequest::TAGS_URL, m_id),
                 YouTubeRequest::playlistKey(QStringLiteral("tag"), m_id)}};
    case Kind::Video:
        return {{YouTubeRequest::videoUrl(m_host, m_id), YouTubeRequest::featuredKey(m_id)}};
    }
    // Reached only with a value outside the enum, as each kind returns above.
    return {};
}

FeedStep<VideoRecord> YouTubeJsonCService::read(const QList<FeedRequest> &,
                                                const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    if (auto videos = records(m_kind, std::get<QByteArray>(reply)))
        return std::move(*videos);
    return FeedFailure::Unreadable;
}

std::optional<QList<VideoRecord>> YouTubeJsonCService::records(Kind kind, const QByteArray &body)
{
    // The single video was asked for by its id, so it is kept even without a thumbnail; only list
    // items are filtered.
    if (kind == Kind::Video) {
        const std::optional<QVariantMap> item = YouTubeReader::video(body);
        if (!item)
            return std::nullopt;
        return QList<VideoRecord> {record(*item)};
    }
    const std::optional<QVariantList> items = YouTubeReader::items(body);
    if (!items)
        return std::nullopt;
    QList<VideoRecord> videos;
    for (const QVariant &element : *items) {
        const QVariantMap item = element.toMap();
        // Skipped items make the result shorter than the answer's list. If none is usable the
        // result is an empty list, which is still a success and not Unreadable.
        if (hasThumbnail(item))
            videos.append(record(item));
    }
    return videos;
}

VideoRecord YouTubeJsonCService::record(const QVariantMap &item)
{
    VideoRecord video;
    video.id = item.value(QStringLiteral("id")).toString();
    video.title = item.value(QStringLiteral("title")).toString();
    video.user = item.value(QStringLiteral("uploader")).toString();
    video.uploaded = item.value(QStringLiteral("uploaded")).toString();
    // A missing thumbnail or size gives an empty value at each step, so the chain ends in an empty
    // URL.
    video.thumbnailUrl = item.value(QStringLiteral("thumbnail"))
                             .toMap()
                             .value(QStringLiteral("sqDefault"))
                             .toString();
    // This feed counts every video: a figure it leaves out reads 0.
    video.rating = number(item, QStringLiteral("rating")).value_or(0);
    video.ratingCount = number(item, QStringLiteral("ratingCount")).value_or(0);
    video.views = number(item, QStringLiteral("viewCount")).value_or(0);
    return video;
}

bool YouTubeJsonCService::hasThumbnail(const QVariantMap &item)
{
    const QVariant thumbnail = item.value(QStringLiteral("thumbnail"));
    // Refuses a missing member, a JSON null and an object without members alike.
    return thumbnail.isValid() && !thumbnail.isNull() && !thumbnail.toMap().isEmpty();
}
