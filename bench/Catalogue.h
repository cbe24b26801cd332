/*
 * Builds a throwaway copy of the assets and the server tree and enlarges both in place, so that
 * benchmarks run against a catalogue of the size they ask for. The constructor does all the work:
 * it copies both trees, then rewrites the track, album, music and show files in each with the same
 * ids. A step that fails ends the chain and leaves ok false, so read ok before using the folders.
 * They sit in a temporary directory that is removed with the object, which must outlive whatever
 * reads them.
 */
#pragma once

// The shipped modules and the demo content tree, copied and given a catalogue of a chosen size:
// that many playable tracks, ten to an album, and that many shows, cloned from the first record
// of each.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

class Catalogue
{
public:
    explicit Catalogue(int size)
    {
        ok = copy(QStringLiteral(VELMORA_SOURCE_DIR "/assets"), installDir() + "/assets")
            && copy(QStringLiteral(VELMORA_SOURCE_DIR "/server/www"), wwwDir())
            && grow(installDir() + "/assets", size)
            && grow(wwwDir() + QStringLiteral("/content/4712"), size);
    }

    [[nodiscard]] QString installDir() const { return m_root.filePath(QStringLiteral("install")); }
    [[nodiscard]] QString wwwDir() const { return m_root.filePath(QStringLiteral("www")); }

    bool ok = false;

private:
    static bool copy(const QString &from, const QString &to)
    {
        // Only the parent is created: if the target folder already existed, cp -r would put the
        // tree one level deeper, inside it.
        QDir().mkpath(QFileInfo(to).absolutePath());
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), from, to}) == 0;
    }

    static QJsonObject read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }

    // Returns the bytes written, or an empty array on failure. The two can't be confused, since
    // even an empty object is written as {}.
    static QByteArray write(const QString &path, const QJsonObject &object)
    {
        const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size())
            return {};
        return bytes;
    }

    // The first record whose key starts with prefix.
    static QJsonObject firstRecord(const QJsonObject &module, const QString &prefix)
    {
        // Keys are iterated in sorted text order, so the same record is picked on each run.
        for (auto it = module.constBegin(); it != module.constEnd(); ++it) {
            if (it.key().startsWith(prefix))
                return it.value().toObject();
        }
        return {};
    }

    static bool grow(const QString &folder, int size)
    {
        QJsonObject tracks = read(folder + "/QXTracks.json");
        const QJsonObject track = firstRecord(tracks, QStringLiteral("QXTrack["));
        QJsonObject albums = read(folder + "/QXAlbums.json");
        QJsonObject album = firstRecord(albums, QStringLiteral("QXAlbum["));
        // A cover and credits of their own, as a real album has; one photo album is enough.
        album.remove(QStringLiteral("photoAlbum"));
        QJsonArray playable;
        QJsonArray albumTracks;
        for (int i = 0; i < size; ++i) {
            // With size 25, i = 24 gives track 100024, number 5 on album 300002, which is named
            // "Album 3".
            const int id = 100000 + i;
            const int albumID = 300000 + i / kTracksPerAlbum;
            QJsonObject record = track;
            record.insert(QStringLiteral("name"), QStringLiteral("Track %1").arg(i + 1));
            record.insert(QStringLiteral("number"), i % kTracksPerAlbum + 1);
            record.insert(QStringLiteral("albumID"), albumID);
            tracks.insert(QStringLiteral("QXTrack[%1]").arg(id), record);
            playable.append(id);
            albumTracks.append(QString::number(id));
            // The second condition closes a short last album: 25 tracks make albums of 10, 10 and
            // 5.
            if (albumTracks.size() == kTracksPerAlbum || i == size - 1) {
                album.insert(QStringLiteral("name"),
                             QStringLiteral("Album %1").arg(i / kTracksPerAlbum + 1));
                album.insert(QStringLiteral("trackIDs"), albumTracks);
                albums.insert(QStringLiteral("QXAlbum[%1]").arg(albumID), album);
                albumTracks = {};
            }
        }
        QJsonObject music = read(folder + "/QXMusic.json");
        // The original tracks and albums stay in their files, but this list is replaced, so only
        // the clones are playable.
        music.insert(QStringLiteral("playableTrackIDs"), playable);

        const QJsonObject original = read(folder + "/QXShowsFeed.json");
        const QJsonObject show = firstRecord(original, QStringLiteral("QXShow["));
        // The feed starts afresh, unlike the tracks and albums, so the original shows are dropped.
        QJsonObject feed {{QStringLiteral("isArray"), 1}};
        for (int i = 0; i < size; ++i)
            feed.insert(QStringLiteral("QXShow[%1]").arg(200000 + i), show);
        // The feed goes first because QXShows.json carries its MD5, which must be taken over
        // exactly the bytes on disk.
        const QByteArray feedBytes = write(folder + "/QXShowsFeed.json", feed);
        QJsonObject shows = read(folder + "/QXShows.json");
        shows.insert(QStringLiteral("showsFeedMD5"),
                     QString::fromLatin1(
                         QCryptographicHash::hash(feedBytes, QCryptographicHash::Md5).toHex()));
        // The demo backend serves a file from its template when there is one: the grown files
        // must win over the templates of the originals.
        for (const char *name : {"QXTracks.json.in", "QXAlbums.json.in", "QXMusic.json.in",
                                 "QXShows.json.in", "QXShowsFeed.json.in"})
            QFile::remove(folder + QLatin1Char('/') + QLatin1String(name));
        // An empty template record means the source file was unreadable or had no such record, and
        // its clones would be hollow.
        return !track.isEmpty() && !show.isEmpty() && !feedBytes.isEmpty() && !album.isEmpty()
            && !write(folder + "/QXTracks.json", tracks).isEmpty()
            && !write(folder + "/QXAlbums.json", albums).isEmpty()
            && !write(folder + "/QXMusic.json", music).isEmpty()
            && !write(folder + "/QXShows.json", shows).isEmpty();
    }

    static constexpr int kTracksPerAlbum = 10;

    QTemporaryDir m_root;
};
