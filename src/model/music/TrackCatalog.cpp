#include "model/music/TrackCatalog.h"

#include <limits>
#include <optional>

namespace {

// What an entry reads from a track record.
struct TrackFields
{
    QString name;
    QString purchase;
    QString lyrics;
};

// What an entry reads from an album record.
struct AlbumFields
{
    QString name;
    QString artwork;
    QString purchase;
};

// The record a value holds, read in place when it is one; converted into scratch otherwise.
const QVariantMap &recordOf(const QVariant &value, QVariantMap &scratch)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return *static_cast<const QVariantMap *>(value.constData());
    scratch = value.toMap();
    return scratch;
}

// The int that QString::number writes as exactly this text; false for any other text, which
// no id's text can equal.
bool decimalInt(QStringView text, int *value)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 10 || (digits.front() == u'0' && text.size() > 1))
        return false;
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c.unicode() - u'0');
    }
    number = negative ? -number : number;
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
    *value = int(number);
    return true;
}

// The first album of the list that holds each id as decimal text. Ids held as numbers match
// nothing.
QHash<int, AlbumFields> albumsByTrack(const QVariantList &albums)
{
    QHash<int, AlbumFields> index;
    for (const QVariant &albumValue : albums) {
        QVariantMap scratch;
        const QVariantMap &album = recordOf(albumValue, scratch);
        std::optional<AlbumFields> fields;
        for (const QVariant &id : album.value(QStringLiteral("trackIDs")).toList()) {
            int number = 0;
            if (id.typeId() != QMetaType::QString
                || !decimalInt(*static_cast<const QString *>(id.constData()), &number)
                || index.contains(number)) {
                continue;
            }
            if (!fields) {
                fields = AlbumFields {album.value(QStringLiteral("name")).toString(),
                                      album.value(QStringLiteral("artworkURL")).toString(),
                                      album.value(QStringLiteral("purchaseLink")).toString()};
            }
            index.insert(number, *fields);
        }
    }
    return index;
}

// The fields of the first track record for each numeric id, each record read in one pass.
QHash<qint64, TrackFields> tracksById(const QVariantList &tracks)
{
    const QString idKey = QStringLiteral("id");
    const QString nameKey = QStringLiteral("name");
    const QString purchaseKey = QStringLiteral("purchaseLink");
    const QString lyricsKey = QStringLiteral("lyricsURL");
    QHash<qint64, TrackFields> index;
    index.reserve(tracks.size());
    for (const QVariant &trackValue : tracks) {
        QVariantMap scratch;
        const QVariantMap &track = recordOf(trackValue, scratch);
        const QVariant *id = nullptr;
        TrackFields fields;
        for (auto it = track.cbegin(); it != track.cend(); ++it) {
            const QString &key = it.key();
            if (key == idKey) {
                id = &it.value();
            } else if (key == nameKey) {
                fields.name = it.value().toString();
            } else if (key == purchaseKey) {
                fields.purchase = it.value().toString();
            } else if (key == lyricsKey && it.value().typeId() == QMetaType::QString) {
                // Only a text names a lyrics file; anything else counts as none.
                fields.lyrics = it.value().toString();
            }
        }
        bool ok = false;
        const qint64 number = id ? id->toString().toLongLong(&ok) : 0;
        if (ok && !index.contains(number))
            index.insert(number, std::move(fields));
    }
    return index;
}

// The stream link of each record of the map, by the id its key is the text of.
QHash<int, QString> streamLinks(const QVariantMap &trackMap)
{
    const QString streamKey = QStringLiteral("streamLink");
    QHash<int, QString> links;
    links.reserve(trackMap.size());
    for (auto it = trackMap.cbegin(); it != trackMap.cend(); ++it) {
        int number = 0;
        if (!decimalInt(it.key(), &number))
            continue;
        QVariantMap scratch;
        links.insert(number, recordOf(it.value(), scratch).value(streamKey).toString());
    }
    return links;
}

} // namespace

TrackCatalog::TrackCatalog(const QVariantMap &music, const QVariantMap &albums,
                           const QVariantMap &tracks)
    : m_music(music), m_albums(albums), m_tracks(tracks), m_contents(make(music, albums, tracks))
{
}

TrackCatalog::~TrackCatalog()
{
    // Work nobody has begun is not done for nothing.
    if (m_making)
        (void)m_making->claim();
}

std::shared_ptr<const TrackCatalog>
TrackCatalog::ahead(const QVariantMap &music, const QVariantMap &albums, const QVariantMap &tracks)
{
    auto catalog = std::make_shared<TrackCatalog>();
    catalog->m_music = music;
    catalog->m_albums = albums;
    catalog->m_tracks = tracks;
    // The worker reads its own copies: a module the store changes meanwhile is detached from
    // them first.
    catalog->m_making.emplace([music, albums, tracks] { return make(music, albums, tracks); });
    catalog->m_making->start();
    return catalog;
}

const TrackCatalog::Contents &TrackCatalog::contents() const
{
    if (m_making) {
        m_contents = m_making->take();
        m_making.reset();
    }
    return m_contents;
}

TrackCatalog::Contents TrackCatalog::make(const QVariantMap &music, const QVariantMap &albums,
                                          const QVariantMap &tracks)
{
    Contents made;
    const QVariantList ids = music.value(QStringLiteral("playableTrackIDs")).toList();
    if (ids.isEmpty())
        return made;
    const QHash<int, AlbumFields> albumIndex
        = albumsByTrack(albums.value(QStringLiteral("albumArray")).toList());
    const QHash<qint64, TrackFields> trackIndex
        = tracksById(tracks.value(QStringLiteral("trackArray")).toList());
    // The map of records by id is where the stream links are read from.
    const QHash<int, QString> links = streamLinks(tracks.value(QStringLiteral("track")).toMap());

    made.entries.reserve(ids.size());
    made.firstIndex.reserve(ids.size());
    for (const QVariant &idValue : ids) {
        bool ok = false;
        const int id = idValue.toInt(&ok);
        if (!ok)
            continue;
        Entry entry;
        entry.trackID = id;
        const auto album = albumIndex.constFind(id);
        if (album != albumIndex.cend()) {
            entry.hasAlbum = true;
            entry.albumName = album->name;
            entry.artworkURL = album->artwork;
            entry.albumPurchase = album->purchase;
        }
        const auto track = trackIndex.constFind(id);
        if (track != trackIndex.cend()) {
            entry.hasTrack = true;
            entry.trackName = track->name;
            entry.trackPurchase = track->purchase;
            entry.lyricsURL = track->lyrics;
        }
        entry.streamLink = links.value(id);
        if (!made.firstIndex.contains(id))
            made.firstIndex.insert(id, made.entries.size());
        made.entries.append(std::move(entry));
    }
    return made;
}
