/*
 * Gathers the pictures of an account's posts into one album, in two steps: an account lookup, then
 * the statuses. Whether anything may be asked is settled once, in the constructor, and without
 * that permission no request is made. Reading tells the steps apart by the request's cache key,
 * and a title given by the caller replaces the one found in the answer.
 */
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

// The token is tested here for being present and for being allowed to travel to this base; the
// account then attaches it to both requests.
PixelfedService::PixelfedService(const QString &base, QString acct, const QString &accessToken,
                                 QString title)
    : m_mayAsk(!accessToken.isEmpty() && ServiceUrl::mayCarryKey(base)),
      m_account(base, QStringLiteral("photos_pixelfed_") + QUrl(base).authority() + u'_',
                std::move(acct), QStringLiteral("only_media=true&exclude_replies=true"),
                accessToken),
      m_title(std::move(title))
{
}

QList<FeedRequest> PixelfedService::requests() const
{
    if (!m_mayAsk)
        return {};
    return m_account.lookup();
}

FeedStep<AlbumRecord> PixelfedService::read(const QList<FeedRequest> &step,
                                            const QList<FeedReply> &replies) const
{
    // Checked before onlyBody so that a refused token is reported as Unauthorized and not as
    // whatever failure onlyBody would make of it.
    if (replies.size() == 1 && refusesToken(replies.first()))
        return FeedFailure::Unauthorized;
    const std::variant<QByteArray, FeedFailure> reply = onlyBody(replies);
    if (const auto *failure = std::get_if<FeedFailure>(&reply))
        return *failure;
    const QByteArray &body = std::get<QByteArray>(reply);
    // The lookup answer yields only the next request; the album comes from the second round.
    if (m_account.isLookup(step.value(0))) {
        if (auto next = m_account.statuses(body))
            return QList<FeedRequest> {*next};
        return FeedFailure::Unreadable;
    }
    std::optional<AlbumRecord> found = album(body);
    if (!found)
        return FeedFailure::Unreadable;
    // Replaced only after parsing, so an empty m_title leaves the account's display name in place.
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
        // The first status with a display name sets the title; later ones are not looked at once
        // it is filled.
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
            // Videos and other media are skipped, and so is a picture whose address is not an
            // absolute http or https URL.
            if (ServiceJson::text(media, QStringLiteral("type")) != QLatin1String("image")
                || !isWebUrl(photo.photoUrl))
                continue;
            // Without a usable preview the full picture serves as its own thumbnail, so a kept
            // photo has both URLs.
            if (!isWebUrl(photo.thumbnailUrl))
                photo.thumbnailUrl = photo.photoUrl;
            out.photos.append(std::move(photo));
        }
    }
    // Counts the pictures kept, not the posts: two posts with three and one pictures give 4.
    out.count = int(out.photos.size());
    return out;
}
