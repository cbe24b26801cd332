/*
 * Turns each entry of the photos module into an album backed by the service that reads it, and
 * loads them all as one batch. The constructor builds the albums; loadMeta() runs their services
 * through the feed loader and counts the answers down in m_outstanding. The last one leads to
 * onMetadataLoaded(), which queues the thumbnails and emits metadataLoaded(). m_load numbers the
 * batches, so that callbacks of a replaced one can be told apart.
 */
#include "model/photos/AlbumCollection.h"

#include "model/FeedLoader.h"
#include "model/photos/PhotoAlbum.h"
#include "model/photos/PhotoMemory.h"
#include "model/services/ServiceEntry.h"
#include "model/services/ServiceUrl.h"
#include "model/services/flickr/FlickrAlbumService.h"
#include "model/services/picasa/PicasaAlbumService.h"
#include "model/services/pixelfed/PixelfedService.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureNetwork.h"

#include <QVariantMap>

AlbumCollection::AlbumCollection(const QVariantList &photoAlbums, PhotoServices services,
                                 QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // Both defaults are filled in before the loop because each album copies m_services as it is
    // made.
    if (!m_services.memory)
        m_services.memory = new PhotoMemory(PhotoMemory::DEFAULT_BUDGET, this);
    if (!m_services.feeds)
        m_services.feeds = new FeedLoader(m_services.db, nullptr, 0, this);
    for (const QVariant &entry : photoAlbums) {
        auto *album = new PhotoAlbum(serviceOf(entry.toMap()), m_services, this);
        album->setIndex(quint32(m_albums.size()));
        m_albums.append(album);
    }
}

FeedServicePtr<AlbumRecord> AlbumCollection::serviceOf(const QVariantMap &entry) const
{
    const QString service = entry.value(QStringLiteral("service")).toString();
    const QString id = entry.value(QStringLiteral("id")).toString();
    if (service == FLICKR)
        return std::make_shared<FlickrAlbumService>(m_services.flickrBaseUrl,
                                                    m_services.flickrApiKey, id);
    if (service == PICASA)
        return std::make_shared<PicasaAlbumService>(m_services.picasaBaseUrl, id);
    if (const auto named = ServiceEntry::read(entry, {QStringLiteral("account")});
        named && service == PIXELFED) {
        const QString base = named->host.isEmpty()
            ? m_services.pixelfedBaseUrl
            : ServiceUrl::base(named->host, QStringLiteral("https"));
        const QString &token = m_services.pixelfedAccessToken;
        if (token.isEmpty())
            tell(QStringLiteral("Pixelfed album %1 stays empty: no access token is set (%2)")
                     .arg(named->value, PIXELFED_TOKEN_SETTING));
        else if (!ServiceUrl::mayCarryKey(base))
            tell(QStringLiteral("Pixelfed album %1 stays empty: the access token (%2) is not sent "
                                "over plain HTTP to %3")
                     .arg(named->value, PIXELFED_TOKEN_SETTING, base));
        return std::make_shared<PixelfedService>(base, named->value, token, named->title);
    }
    // Reached for an unknown service name, and also for a Pixelfed entry that ServiceEntry::read()
    // could not read; loadMeta() skips such an album.
    return nullptr;
}

void AlbumCollection::tell(const QString &line) const
{
    if (m_services.log)
        m_services.log(line);
}

AlbumCollection::~AlbumCollection()
{
    // The albums' photos leave the photo memory before it goes.
    qDeleteAll(std::exchange(m_albums, {}));
}

LoaderQueue *AlbumCollection::replace(QPointer<LoaderQueue> &slot, const QString &name, int loads,
                                      QNetworkAccessManager *network)
{
    if (slot) {
        slot->cancel();
        slot->deleteLater();
    }
    slot = new LoaderQueue(name, loads, network, this);
    return slot;
}

void AlbumCollection::loadMeta()
{
    // One more than the albums until every album has started: answers from the cache end at
    // once.
    m_outstanding = int(m_albums.size()) + 1;
    // A load started again replaces the one before: answers of that one count no more.
    const int load = ++m_load;
    m_missedSome = false;
    for (PhotoAlbum *album : std::as_const(m_albums)) {
        // No check for zero here: the extra one keeps the count at 1 or more until the loop ends.
        // With two albums, one of them without a service, it goes from 3 to 2 here, and the answer
        // and the end of loadMeta() take off the other two in either order.
        if (!album->service()) {
            --m_outstanding;
            continue;
        }
        m_services.feeds->run<AlbumRecord>(
            album->service(), album, [this, album, load](FeedLoader::Outcome<AlbumRecord> outcome) {
                // An old answer must leave before the count below, which belongs to the newer load
                // by now and would reach 0 too early.
                if (load != m_load)
                    return;
                // A failure or an empty list leaves the record as it was, so data of an earlier
                // load outlasts a reload that fails.
                const auto *records = std::get_if<QList<AlbumRecord>>(&outcome);
                if (records && !records->isEmpty())
                    album->setRecord(records->first());
                // Pixelfed's are the albums whose requests carry a token.
                const auto *failure = std::get_if<FeedFailure>(&outcome);
                if (failure && *failure == FeedFailure::Unauthorized)
                    tell(QStringLiteral("Photo album %1 stays empty: the Pixelfed instance "
                                        "refused the access token (%2)")
                             .arg(album->index())
                             .arg(PIXELFED_TOKEN_SETTING));
                // One Unreachable or Busy album sets this for the whole load, whatever later
                // answers bring; Refused does not.
                m_missedSome = m_missedSome || (failure && mayPass(*failure));
                if (--m_outstanding == 0)
                    onMetadataLoaded();
            });
    }
    // Takes off the extra one. With no albums, or when every answer is in already,
    // metadataLoaded() goes out from within loadMeta().
    if (--m_outstanding == 0)
        onMetadataLoaded();
}

void AlbumCollection::onMetadataLoaded()
{
    // Set, like the new queue, before the signal goes out, so that its receivers find both.
    m_dataLoaded = true;
    LoaderQueue *queue = replace(m_thumbnailQueue, QStringLiteral("albumThumbnails"),
                                 THUMBNAIL_LOADS, m_services.pictures);
    for (PhotoAlbum *album : std::as_const(m_albums)) {
        // Calling thumbnailLoader() also turns hasThumbnail() on, so it is skipped for an album
        // whose count is 0.
        if (album->count() != 0)
            queue->append(album->thumbnailLoader());
    }
    queue->start();
    Q_EMIT metadataLoaded();
}
