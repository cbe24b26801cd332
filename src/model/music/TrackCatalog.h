#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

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

    // One entry per playable id, in the music module's order; an id listed twice comes twice.
    [[nodiscard]] const QList<Entry> &entries() const { return m_entries; }
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    // The position of the first entry with that id; -1 when none has it.
    [[nodiscard]] qsizetype indexOf(int trackID) const { return m_firstIndex.value(trackID, -1); }
    // True when made from these very modules, not from copies that changed since.
    [[nodiscard]] bool isMadeFrom(const QVariantMap &music, const QVariantMap &albums,
                                  const QVariantMap &tracks) const
    {
        return m_music.isSharedWith(music) && m_albums.isSharedWith(albums)
            && m_tracks.isSharedWith(tracks);
    }

private:
    QVariantMap m_music;
    QVariantMap m_albums;
    QVariantMap m_tracks;
    QList<Entry> m_entries;
    QHash<int, qsizetype> m_firstIndex;
};
