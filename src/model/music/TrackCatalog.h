#pragma once

#include "platform/ClaimableTask.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// The playable tracks of the music module, each with its album and track record looked up in
// the albums and tracks modules. The lookups go through indexes built once, so a catalog of many
// albums costs the same per track as a small one.
class TrackCatalog
{
public:
    struct Entry
    {
        int trackID = 0;
        bool hasAlbum = false; // an album lists the id
        bool hasTrack = false; // the tracks module holds a record for it
        QString trackName;
        QString albumName;
        QString artworkURL;
        QString albumPurchase;
        QString trackPurchase;
        QString lyricsURL;
        QString streamLink;
    };

    TrackCatalog() = default;
    TrackCatalog(const QVariantMap &music, const QVariantMap &albums, const QVariantMap &tracks);
    ~TrackCatalog();
    TrackCatalog(const TrackCatalog &) = delete;
    TrackCatalog &operator=(const TrackCatalog &) = delete;

    // The catalogue of these modules, made on a pool thread from now on: whoever first reads it
    // takes that work over, or waits for it once begun. Read on one thread only.
    [[nodiscard]] static std::shared_ptr<const TrackCatalog>
    ahead(const QVariantMap &music, const QVariantMap &albums, const QVariantMap &tracks);

    // One entry per playable id, in the music module's order; an id listed twice comes twice.
    [[nodiscard]] const QList<Entry> &entries() const { return contents().entries; }
    [[nodiscard]] qsizetype size() const { return entries().size(); }
    [[nodiscard]] bool isEmpty() const { return entries().isEmpty(); }
    // The position of the first entry with that id; -1 when none has it.
    [[nodiscard]] qsizetype indexOf(int trackID) const
    {
        return contents().firstIndex.value(trackID, -1);
    }
    // True when made from these very modules, not from copies that changed since.
    [[nodiscard]] bool isMadeFrom(const QVariantMap &music, const QVariantMap &albums,
                                  const QVariantMap &tracks) const
    {
        return m_music.isSharedWith(music) && m_albums.isSharedWith(albums)
            && m_tracks.isSharedWith(tracks);
    }

private:
    struct Contents
    {
        QList<Entry> entries;
        QHash<int, qsizetype> firstIndex;
    };
    [[nodiscard]] static Contents make(const QVariantMap &music, const QVariantMap &albums,
                                       const QVariantMap &tracks);
    [[nodiscard]] const Contents &contents() const;

    QVariantMap m_music;
    QVariantMap m_albums;
    QVariantMap m_tracks;
    mutable std::optional<ClaimableTask<Contents>> m_making; // until first read
    mutable Contents m_contents;
};
