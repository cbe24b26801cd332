#pragma once

#include "events/EventDispatcher.h"
#include "model/photos/PhotoServices.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include "platform/LoaderQueue.h"

class IPhotoAlbum;
class Model;
class PhotoMemory;

// The photo albums of the photos module, one per entry in module order. Loading reads every
// album from the feed cache or its service, then starts the album thumbnails and announces
// "metadataLoaded" without waiting for them. Subscribe before calling loadMeta().
class AlbumCollection : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const EventType<Event> METADATA_LOADED {QStringLiteral("metadataLoaded")};
    static inline const QString FLICKR = QStringLiteral("flickr");
    static inline const QString PICASA = QStringLiteral("picasa");
    // Album answers at once.
    static constexpr int METADATA_LOADS = 6;
    static constexpr int THUMBNAIL_LOADS = 6;

    // services.memory may be null: the collection then keeps photos within its own budget.
    AlbumCollection(const QVariantList &photoAlbums, PhotoServices services,
                    QObject *parent = nullptr);
    ~AlbumCollection() override;
    // The store's albums, over its feed cache, settings and picture network.
    [[nodiscard]] static AlbumCollection *forStore(Model *model);

    [[nodiscard]] const QList<IPhotoAlbum *> &albums() const { return m_albums; }
    [[nodiscard]] IPhotoAlbum *album(quint32 index) const { return m_albums.value(index); }
    [[nodiscard]] bool isDataLoaded() const { return m_dataLoaded; }
    [[nodiscard]] LoaderQueue *metadataQueue() const { return m_metadataQueue; }
    [[nodiscard]] LoaderQueue *thumbnailQueue() const { return m_thumbnailQueue; }
    [[nodiscard]] PhotoMemory *memory() const { return m_services.memory; }

    void loadMeta();

private:
    void onMetadataLoaded();
    [[nodiscard]] LoaderQueue *replace(QPointer<LoaderQueue> &slot, const QString &name, int loads,
                                       QNetworkAccessManager *network);

    PhotoServices m_services;
    QList<IPhotoAlbum *> m_albums;
    QPointer<LoaderQueue> m_metadataQueue;
    QPointer<LoaderQueue> m_thumbnailQueue;
    bool m_dataLoaded = false;
};
