/*
 * Keeps one shared catalogue and replaces it only when it was not made from the given modules;
 * prepare() begins one ahead, and a later get() with the same modules returns that one.
 */
#include "model/music/TrackCatalogCache.h"

void TrackCatalogCache::prepare(const QVariantMap &music, const QVariantMap &albums,
                                const QVariantMap &tracks)
{
    if (m_made && m_made->isMadeFrom(music, albums, tracks))
        return;
    m_made = TrackCatalog::ahead(music, albums, tracks);
}

std::shared_ptr<const TrackCatalog> TrackCatalogCache::get(const QVariantMap &music,
                                                           const QVariantMap &albums,
                                                           const QVariantMap &tracks)
{
    if (!m_made || !m_made->isMadeFrom(music, albums, tracks))
        m_made = std::make_shared<const TrackCatalog>(music, albums, tracks);
    return m_made;
}
