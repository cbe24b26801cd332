#include "model/services/pixelfed/PixelfedService.h"

#include "model/services/ServiceJson.h"
#include "model/services/ServiceUrl.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

bool isWebUrl(const QString &url)
{
    return url.startsWith(QLatin1String("https://")) || url.startsWith(QLatin1String("http://"));
}

} // namespace

PixelfedService::PixelfedService(QString base, QString acct, QString title)
    : m_base(std::move(base)), m_acct(std::move(acct)), m_title(std::move(title))
{
}

QString PixelfedService::keyPrefix() const
{
    return QStringLiteral("photos_pixelfed_") + QUrl(m_base).authority() + u'_';
}

QList<FeedRequest> PixelfedService::requests() const
{
    if (m_acct.isEmpty())
        return {};
    return {{ServiceUrl::exact(m_base + QStringLiteral("/api/v1/accounts/lookup?acct=")
                               + ServiceUrl::encode(m_acct)),
             keyPrefix() + QStringLiteral("lookup_") + m_acct}};
}

FeedStep<AlbumRecord> PixelfedService::read(const QList<FeedRequest> &step,
                                            const QList<FeedReply> &replies) const
{
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    const QByteArray &body = std::get<QByteArray>(reply);
    if (step.value(0).cacheKey.startsWith(keyPrefix() + QStringLiteral("lookup_"))) {
        const QString id = ServiceJson::text(ServiceJson::object(body).value_or(QJsonObject()),
                                             QStringLiteral("id"));
        if (id.isEmpty())
            return FeedFailure::Unreadable;
        return QList<FeedRequest> {
            {ServiceUrl::exact(m_base + QStringLiteral("/api/v1/accounts/") + ServiceUrl::encode(id)
                               + QStringLiteral("/statuses?only_media=true&exclude_replies=true")),
             keyPrefix() + QStringLiteral("statuses_") + id}};
    }
    std::optional<AlbumRecord> found = album(body);
    if (!found)
        return FeedFailure::Unreadable;
    if (!m_title.isEmpty())
        found->title = m_title;
    return QList<AlbumRecord> {*found};
}

std::optional<AlbumRecord> PixelfedService::album(const QByteArray &body)
{
    const std::optional<QJsonArray> statuses = ServiceJson::array(body);
    if (!statuses)
        return std::nullopt;
    AlbumRecord out;
    for (const QJsonValue &entry : *statuses) {
        const QJsonObject status = entry.toObject();
        if (out.title.isEmpty())
            out.title = ServiceJson::textAt(
                status, {QStringLiteral("account"), QStringLiteral("display_name")});
        for (const QJsonValue &value :
             status.value(QStringLiteral("media_attachments")).toArray()) {
            const QJsonObject media = value.toObject();
            PhotoRecord photo;
            photo.photoUrl = ServiceJson::text(media, QStringLiteral("url"));
            photo.thumbnailUrl = ServiceJson::text(media, QStringLiteral("preview_url"));
            photo.description = ServiceJson::text(media, QStringLiteral("description"));
            if (ServiceJson::text(media, QStringLiteral("type")) != QLatin1String("image")
                || !isWebUrl(photo.photoUrl))
                continue;
            if (!isWebUrl(photo.thumbnailUrl))
                photo.thumbnailUrl = photo.photoUrl;
            out.photos.append(std::move(photo));
        }
    }
    out.count = int(out.photos.size());
    return out;
}
