#pragma once

#include "model/music/TrackCatalog.h"

#include <QFuture>
#include <QVariantMap>

#include <memory>

// The store's one track catalogue. It can be made ahead on a worker from the modules of the
// first local load, which the final load keeps when their bytes did not change; whoever asks
// for it gets the one made from the modules as they are then.
class TrackCatalogCache
{
public:
    TrackCatalogCache() = default;
    ~TrackCatalogCache();
    TrackCatalogCache(const TrackCatalogCache &) = delete;
    TrackCatalogCache &operator=(const TrackCatalogCache &) = delete;

    // Starts making the catalogue of these modules on a worker, unless it is made or being
    // made already.
    void prepare(const QVariantMap &music, const QVariantMap &albums, const QVariantMap &tracks);
    // The catalogue of these modules: the one made ahead from them, waited for if need be;
    // otherwise one made now.
    [[nodiscard]] std::shared_ptr<const TrackCatalog>
    get(const QVariantMap &music, const QVariantMap &albums, const QVariantMap &tracks);

private:
    struct Modules
    {
        QVariantMap music;
        QVariantMap albums;
        QVariantMap tracks;
    };
    [[nodiscard]] bool isPendingFor(const QVariantMap &music, const QVariantMap &albums,
                                    const QVariantMap &tracks) const;

    std::shared_ptr<const TrackCatalog> m_made;
    QFuture<std::shared_ptr<const TrackCatalog>> m_pending;
    Modules m_pendingFrom; // what the worker reads, while it is pending
};
