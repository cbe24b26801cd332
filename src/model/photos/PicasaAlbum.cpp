/*
 * Fills one data object from a feed answer or from the body an earlier answer left in the cache,
 * and reads the title, count and URLs out of it. The loader from metadataLoaders() passes its body
 * to readAlbum(), which caches the raw text and then replaces the data; loadCachedData() parses
 * that same text again.
 */
#include "model/photos/PicasaAlbum.h"

#include "model/DBProxy.h"
#include "model/photos/PicasaAnswer.h"
#include "model/photos/PicasaRequest.h"

#include <QJsonArray>

// Without a slash the album id is empty; anything after a second slash is ignored.
PicasaAlbum::PicasaAlbum(const QString &userAndAlbum, const PhotoServices &services,
                         QObject *parent)
    : IPhotoAlbum(services, parent),
      m_user(userAndAlbum.section(u'/', 0, 0)),
      m_albumId(userAndAlbum.section(u'/', 1, 1))
{
}

QString PicasaAlbum::title() const
{
    return m_data ? PicasaAnswer::title(*m_data) : QString();
}

int PicasaAlbum::count() const
{
    return PicasaAnswer::count(m_data);
}

QString PicasaAlbum::description() const
{
    return m_data ? PicasaAnswer::description(*m_data) : QString();
}

QList<LoaderItem *> PicasaAlbum::metadataLoaders()
{
    const PicasaRequest feed(services().picasaBaseUrl);
    return {request(feed.album(m_user, m_albumId),
                    QStringLiteral("picasa album ") + m_user + u'/' + m_albumId,
                    [this](const QByteArray &body) { readAlbum(body); })};
}

void PicasaAlbum::readAlbum(const QByteArray &body)
{
    bool decoded = false;
    std::optional<QJsonObject> data = PicasaAnswer::data(body, &decoded);
    // A body that is not JSON leaves the cache and the earlier data as they are; JSON without a
    // data object is cached and clears the data.
    if (!decoded)
        return;
    if (services().db)
        services().db->set(cacheKey(), QString::fromUtf8(body), true);
    m_data = std::move(data);
}

bool PicasaAlbum::loadCachedData()
{
    const QString body = services().db ? services().db->get(cacheKey()) : QString();
    // Only a null string is a miss.
    if (body.isNull())
        return false;
    m_data = PicasaAnswer::data(body.toUtf8());
    return true;
}

QStringList PicasaAlbum::thumbnailUrls() const
{
    QStringList urls;
    for (const QJsonValue &item : m_data ? PicasaAnswer::items(*m_data) : QJsonArray())
        urls.append(PicasaAnswer::thumbnailUrl(item.toObject()));
    return urls;
}

QStringList PicasaAlbum::photoUrls() const
{
    QStringList urls;
    for (const QJsonValue &item : m_data ? PicasaAnswer::items(*m_data) : QJsonArray())
        urls.append(PicasaAnswer::photoUrl(item.toObject()));
    return urls;
}
