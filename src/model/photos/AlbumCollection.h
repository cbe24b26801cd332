#pragma once

#include "model/photos/PhotoServices.h"
#include "model/services/AlbumRecord.h"
#include "model/services/FeedService.h"
#include "model/services/ServiceNames.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include "platform/LoaderQueue.h"

class PhotoAlbum;
class PhotoMemory;

// The photo albums of the photos module, one per entry in module order. Loading reads every
// album from the feed cache or its service, then starts the album thumbnails and announces
// metadataLoaded() without waiting for them. Connect before calling loadMeta().
class AlbumCollection : public QObject
{
    Q_OBJECT

public:
    static inline const QString FLICKR = ServiceNames::FLICKR;
    static inline const QString PICASA = ServiceNames::PICASA;
    static inline const QString PIXELFED = ServiceNames::PIXELFED;
    // The setting that holds the token every Pixelfed request carries.
    static inline const QString PIXELFED_TOKEN_SETTING = QStringLiteral("pixelfed-access-token");
    static constexpr int THUMBNAIL_LOADS = 6;

    // services.memory may be null: the collection then keeps photos within its own budget.
    AlbumCollection(const QVariantList &photoAlbums, PhotoServices services,
                    QObject *parent = nullptr);
    ~AlbumCollection() override;

    [[nodiscard]] const QList<PhotoAlbum *> &albums() const { return m_albums; }
    [[nodiscard]] PhotoAlbum *album(quint32 index) const { return m_albums.value(index); }
    [[nodiscard]] bool isDataLoaded() const { return m_dataLoaded; }
    // The last load left an album without its data for a reason that may pass (no answer, or a
    // busy service): a later loadMeta may bring it.
    [[nodiscard]] bool missedSome() const { return m_missedSome; }
    [[nodiscard]] FeedLoader *feeds() const { return m_services.feeds; }
    [[nodiscard]] LoaderQueue *thumbnailQueue() const { return m_thumbnailQueue; }
    [[nodiscard]] PhotoMemory *memory() const { return m_services.memory; }

    void loadMeta();

Q_SIGNALS:
    void metadataLoaded();

private:
    [[nodiscard]] FeedServicePtr<AlbumRecord> serviceOf(const QVariantMap &entry) const;
    void onMetadataLoaded();
    void tell(const QString &line) const;
    [[nodiscard]] LoaderQueue *replace(QPointer<LoaderQueue> &slot, const QString &name, int loads,
                                       QNetworkAccessManager *network);

    PhotoServices m_services;
    QList<PhotoAlbum *> m_albums;
    int m_outstanding = 0;
    int m_load = 0;
    QPointer<LoaderQueue> m_thumbnailQueue;
    bool m_dataLoaded = false;
    bool m_missedSome = false;
};
