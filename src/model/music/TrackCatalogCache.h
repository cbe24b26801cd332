#pragma once

#include "model/music/TrackCatalog.h"

#include <QVariantMap>

#include <memory>

// The store's one track catalogue. It can be made ahead on a worker from the modules of the
// first local load, which the final load keeps when their bytes did not change; whoever asks
// for it gets the one made from the modules as they are then.
class TrackCatalogCache
{
public:
    // Starts making the catalogue of these modules on a worker, unless it is made or being
    // made already.
    void prepare(const QVariantMap &music, const QVariantMap &albums, const QVariantMap &tracks);
    // The catalogue of these modules: the one made ahead from them, which may still be in the
    // making (its first reader waits for it, or makes it when no worker has begun); otherwise
    // one made now.
    [[nodiscard]] std::shared_ptr<const TrackCatalog>
    get(const QVariantMap &music, const QVariantMap &albums, const QVariantMap &tracks);

private:
    std::shared_ptr<const TrackCatalog> m_made;
};
