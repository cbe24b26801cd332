/*
 * Loads a photoset from two answers, info and photo list, each parsed into an optional member and
 * stored as raw text under a key ending in the photoset's id. loadCachedData fills the same
 * members from those texts. The getters and URL lists read nothing else, so before loading they
 * give empty texts, zero and empty lists.
 */
#include "model/photos/FlickrAlbum.h"

#include "model/DBProxy.h"
#include "model/photos/FlickrAnswer.h"
#include "model/photos/FlickrRequest.h"

FlickrAlbum::FlickrAlbum(QString photosetId, const PhotoServices &services, QObject *parent)
    : IPhotoAlbum(services, parent), m_id(std::move(photosetId))
{
}

QString FlickrAlbum::title() const
{
    return m_meta ? FlickrAnswer::title(*m_meta) : QString();
}

int FlickrAlbum::count() const
{
    return FlickrAnswer::count(m_meta, m_list);
}

QString FlickrAlbum::description() const
{
    return m_meta ? FlickrAnswer::description(*m_meta) : QString();
}

QList<LoaderItem *> FlickrAlbum::metadataLoaders()
{
    const FlickrRequest calls(services().flickrBaseUrl, services().flickrApiKey);
    // The answers may arrive in either order, since each handler writes only its own member and
    // its own cache key.
    return {request(calls.getInfo(m_id), QStringLiteral("flickr info ") + m_id,
                    [this](const QByteArray &body) { readInfo(body); }),
            request(calls.getPhotos(m_id), QStringLiteral("flickr photos ") + m_id,
                    [this](const QByteArray &body) { readList(body); })};
}

void FlickrAlbum::readInfo(const QByteArray &body)
{
    std::optional<QJsonObject> meta = FlickrAnswer::photoset(body);
    // An error answer has no photoset, so it replaces neither the data held nor the text cached
    // earlier.
    if (!meta)
        return;
    m_meta = std::move(meta);
    // The body is stored unparsed, so cached and fetched answers go through the same FlickrAnswer
    // functions.
    if (services().db)
        services().db->set(META_KEY + m_id, QString::fromUtf8(body), true);
}

void FlickrAlbum::readList(const QByteArray &body)
{
    std::optional<QJsonArray> list = FlickrAnswer::photoList(body);
    // As with the info, an unusable answer changes nothing. If the other half was stored and this
    // one never was, loadCachedData returns false and both are requested again.
    if (!list)
        return;
    m_list = std::move(list);
    if (services().db)
        services().db->set(LIST_KEY + m_id, QString::fromUtf8(body), true);
}

bool FlickrAlbum::loadCachedData()
{
    if (!services().db)
        return false;
    const QString info = services().db->get(META_KEY + m_id);
    const QString list = services().db->get(LIST_KEY + m_id);
    // Both or nothing: half an album is asked for again in full.
    if (info.isNull() || list.isNull())
        return false;
    m_meta = FlickrAnswer::photoset(info.toUtf8());
    m_list = FlickrAnswer::photoList(list.toUtf8());
    return true;
}

QStringList FlickrAlbum::thumbnailUrls() const
{
    QStringList urls;
    // A photo without this URL adds an empty string instead of being skipped, so position 3 here
    // and in photoUrls means the same photo.
    for (const QJsonValue &photo : m_list.value_or(QJsonArray()))
        urls.append(FlickrAnswer::thumbnailUrl(photo.toObject()));
    return urls;
}

QStringList FlickrAlbum::photoUrls() const
{
    QStringList urls;
    for (const QJsonValue &photo : m_list.value_or(QJsonArray()))
        urls.append(FlickrAnswer::photoUrl(photo.toObject()));
    return urls;
}
