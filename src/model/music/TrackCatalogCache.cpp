#include "model/music/TrackCatalogCache.h"

void TrackCatalogCache::prepare(const QVariantMap &music, const QVariantMap &albums,
                                const QVariantMap &tracks)
{
    if (isPendingFor(music, albums, tracks))
        return;
    // A catalogue still being made of other modules finishes unseen.
    m_pending.reset();
    m_pendingFrom = {};
    if (m_made && m_made->isMadeFrom(music, albums, tracks))
        return;
    m_pendingFrom = {music, albums, tracks};
    // The worker reads its own copies: a module the store changes meanwhile is detached from
    // them first.
    m_pending.emplace([from = m_pendingFrom] {
        return std::make_shared<const TrackCatalog>(from.music, from.albums, from.tracks);
    });
    m_pending->start();
}

std::shared_ptr<const TrackCatalog> TrackCatalogCache::get(const QVariantMap &music,
                                                           const QVariantMap &albums,
                                                           const QVariantMap &tracks)
{
    if (isPendingFor(music, albums, tracks))
        m_made = m_pending->take();
    m_pending.reset();
    m_pendingFrom = {};
    if (!m_made || !m_made->isMadeFrom(music, albums, tracks))
        m_made = std::make_shared<const TrackCatalog>(music, albums, tracks);
    return m_made;
}

bool TrackCatalogCache::isPendingFor(const QVariantMap &music, const QVariantMap &albums,
                                     const QVariantMap &tracks) const
{
    return m_pending && m_pendingFrom.music.isSharedWith(music)
        && m_pendingFrom.albums.isSharedWith(albums) && m_pendingFrom.tracks.isSharedWith(tracks);
}
