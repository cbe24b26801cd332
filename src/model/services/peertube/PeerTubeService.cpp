/*
 * Asks a PeerTube instance for one list of videos, by channel or by tag, and turns the answer into
 * video records. One request is enough, so reading never asks for a further step. Each entry gets
 * its picture chosen from the sizes on offer, with relative paths completed by the instance's base
 * URL; entries that lack an id or a picture are left out.
 */
#include "model/services/peertube/PeerTubeService.h"

#include "model/services/ServiceJson.h"
#include "model/services/ServiceUrl.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A path on the instance ("/lazy-static/..."), or an absolute http(s) URL as given.
QString onInstance(const QString &base, const QString &path)
{
    if (path.startsWith(QLatin1String("https://")) || path.startsWith(QLatin1String("http://")))
        return path;
    // Anything else, such as "a.jpg" without a leading slash or a missing field, gives an empty
    // string, which the callers take as no picture.
    return path.startsWith(u'/') ? base + path : QString();
}

// Newer instances list several sizes and may leave thumbnailPath null (pictures in object
// storage): the narrowest one as wide as a row's picture, else the widest; thumbnailPath on
// instances without the list.
QString thumbnail(const QString &base, const QJsonObject &video)
{
    constexpr double rowPictureWidth = 120;
    QString narrowEnough;
    double narrowEnoughWidth = 0;
    QString widest;
    // Starts below zero so that an entry without a width, read as 0, can still become the widest.
    double widestWidth = -1;
    for (const QJsonValue &entry : video.value(QStringLiteral("thumbnails")).toArray()) {
        const QJsonObject picture = entry.toObject();
        const QString url = onInstance(base, ServiceJson::text(picture, QStringLiteral("fileUrl")));
        const double width = picture.value(QStringLiteral("width")).toDouble();
        // Entries without a usable URL are passed over before the comparisons, or their width
        // could win with no picture behind it.
        if (url.isEmpty())
            continue;
        // With widths 850, 280 and 100, 850 is taken first, 280 replaces it and 100 is too narrow,
        // so 280 wins. With only 60 and 100 nothing qualifies here and the widest, 100, is used.
        if (width >= rowPictureWidth && (narrowEnough.isEmpty() || width < narrowEnoughWidth)) {
            narrowEnough = url;
            narrowEnoughWidth = width;
        }
        if (width > widestWidth) {
            widest = url;
            widestWidth = width;
        }
    }
    if (!narrowEnough.isEmpty())
        return narrowEnough;
    if (!widest.isEmpty())
        return widest;
    return onInstance(base, ServiceJson::text(video, QStringLiteral("thumbnailPath")));
}

} // namespace

PeerTubeService::PeerTubeService(QString base, Kind kind, QString what)
    : m_base(std::move(base)), m_kind(kind), m_what(std::move(what))
{
}

QList<FeedRequest> PeerTubeService::requests() const
{
    if (m_what.isEmpty())
        return {};
    // The key names the instance and, further on, the kind, so a tag and a channel both called
    // "news" are kept apart.
    const QString key = QStringLiteral("peertube_") + QUrl(m_base).authority() + u'_';
    // As many as the other video lists ask for; the instance's default is 15.
    const QString results = QStringLiteral("&count=") + QString::number(MAX_RESULTS);
    if (m_kind == Kind::Tag)
        return {{ServiceUrl::exact(m_base + QStringLiteral("/api/v1/videos?tagsOneOf=")
                                   + ServiceUrl::encode(m_what)
                                   + QStringLiteral("&sort=-publishedAt") + results),
                 key + QStringLiteral("tag_") + m_what}};
    return {{ServiceUrl::exact(m_base + QStringLiteral("/api/v1/video-channels/")
                               + ServiceUrl::encode(m_what)
                               + QStringLiteral("/videos?sort=-publishedAt") + results),
             key + QStringLiteral("channel_") + m_what}};
}

// The step is ignored because requests() makes at most one request, so the reply can only be a
// video list.
FeedStep<VideoRecord> PeerTubeService::read(const QList<FeedRequest> &,
                                            const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    if (auto found = videos(m_base, std::get<QByteArray>(reply)))
        return std::move(*found);
    return FeedFailure::Unreadable;
}

std::optional<QList<VideoRecord>> PeerTubeService::videos(const QString &base,
                                                          const QByteArray &body)
{
    // A body that is no object and an object without a data array both end as nullopt; an empty
    // array gives an empty list, which is a valid answer.
    const QJsonValue data
        = ServiceJson::object(body).value_or(QJsonObject()).value(QStringLiteral("data"));
    if (!data.isArray())
        return std::nullopt;
    QList<VideoRecord> records;
    for (const QJsonValue &entry : data.toArray()) {
        const QJsonObject video = entry.toObject();
        VideoRecord record;
        const QString uuid = ServiceJson::text(video, QStringLiteral("uuid"));
        record.title = ServiceJson::text(video, QStringLiteral("name"));
        record.thumbnailUrl = thumbnail(base, video);
        // The uuid is needed for both the id and the watch page, so an entry without one is
        // dropped; a missing title is kept as empty.
        if (uuid.isEmpty() || record.thumbnailUrl.isEmpty())
            continue;
        // The prefix marks the id as PeerTube's: uuid "ab12" becomes "peertube:ab12".
        record.id = QStringLiteral("peertube:") + uuid;
        record.user = ServiceJson::textAt(
            video, {QStringLiteral("channel"), QStringLiteral("displayName")});
        record.uploaded = ServiceJson::text(video, QStringLiteral("publishedAt"));
        record.views = ServiceJson::count(video.value(QStringLiteral("views")));
        // The watch page is on the instance that was asked, whatever channel the video belongs to.
        record.watchUrl = base + QStringLiteral("/videos/watch/") + ServiceUrl::encode(uuid);
        records.append(std::move(record));
    }
    return records;
}
