/*
 * Checks the playable tracks, the track lists of the albums and the lyrics files, each independent
 * of the others. The playable tracks are looked up through the TrackCatalog, built from the
 * decoded modules. The album lists are read from the JSON as written, where a number can still be
 * told from a text. The lyrics come from the references that the folder collected.
 */
#include "check/MusicCheck.h"

#include "check/CheckReport.h"
#include "check/ContentFolder.h"
#include "model/music/TrackCatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QStringDecoder>

namespace {

const QString MUSIC = QStringLiteral("music");
const QString ALBUMS = QStringLiteral("albums");
const QString TRACKS = QStringLiteral("tracks");

QString fileOfModule(const ContentFolder &folder, const QString &page, const QString &fallback)
{
    const ContentFolder::Module *module = folder.module(page);
    // The fallback gives a finding a file name even when the module was not read.
    return module ? module->file : fallback;
}

// Text the lyrics page can show: UTF-8 without the zero bytes that pictures and sound hold.
bool isText(const QByteArray &bytes)
{
    // A zero byte is valid UTF-8, so the decoder alone would let it through.
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // hasError() tells only about bytes already decoded, so it must follow decode(). A file that
    // itself holds the replacement character is refused too, and an empty file counts as text.
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

void checkPlayable(const ContentFolder &folder, CheckReport &report)
{
    const TrackCatalog catalog(folder.decoded(MUSIC), folder.decoded(ALBUMS),
                               folder.decoded(TRACKS));
    const QString music = fileOfModule(folder, MUSIC, QStringLiteral("QXMusic.json"));
    const QString tracks = fileOfModule(folder, TRACKS, QStringLiteral("QXTracks.json"));
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        const TrackCatalog::Entry &entry = catalog.entries().at(i);
        // The place in the catalog is reported as the place in the module's list, which is right
        // only while the catalog keeps one entry per listed ID, in the same order.
        const QString key = QStringLiteral("playableTrackIDs[%1]").arg(i);
        // A missing track hides the album test, so an entry gets one finding at most.
        if (!entry.hasTrack) {
            report.error(music, key,
                         QStringLiteral("offers track %1, but %2 has no record QXTrack[%1]: its "
                                        "row would have no title and nothing to play")
                             .arg(entry.trackID)
                             .arg(tracks));
        } else if (!entry.hasAlbum) {
            report.warning(music, key,
                           QStringLiteral("track %1 (%2) is on no album: its row and song page "
                                          "show no album name and no cover")
                               .arg(entry.trackID)
                               .arg(entry.trackName));
        }
    }
}

void checkAlbumTrackIDs(const ContentFolder &folder, CheckReport &report)
{
    const ContentFolder::Module *albums = folder.module(ALBUMS);
    if (!albums)
        return;
    for (auto it = albums->json.constBegin(); it != albums->json.constEnd(); ++it) {
        // Members that are no objects or have no "trackIDs" give an empty array and are passed
        // over.
        const QJsonArray ids = it.value().toObject().value(QStringLiteral("trackIDs")).toArray();
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (!ids.at(i).isDouble())
                continue;
            // Written without decimals or exponent, since the default format would turn 1234567
            // into "1.23457e+06".
            const QString number = QString::number(ids.at(i).toDouble(), 'f', 0);
            report.error(albums->file, it.key() + QStringLiteral(".trackIDs[%1]").arg(i),
                         QStringLiteral("is the number %1; an album lists its tracks as texts "
                                        "(\"%1\"), so the app does not find this track on it")
                             .arg(number));
        }
    }
}

void checkLyrics(const ContentFolder &folder, CheckReport &report)
{
    const ContentFolder::Module *tracks = folder.module(TRACKS);
    if (!tracks)
        return;
    for (const ContentFolder::Reference &reference : folder.references()) {
        // The leading dot asks for a member inside a record: "QXTrack[37690].lyricsURL" fits, a
        // "lyricsURL" at the top level does not.
        if (reference.file != tracks->file || !reference.key.endsWith(QLatin1String(".lyricsURL")))
            continue;
        QFile file(reference.target);
        // The target is empty when the URL names no file inside the folder; opening then fails and
        // the reference is skipped without a finding.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (!isText(file.readAll()))
            report.error(tracks->file, reference.key,
                         QStringLiteral("names %1, which is not text: the lyrics page would "
                                        "show garbage")
                             .arg(folder.relative(reference.target)));
    }
}

} // namespace

void MusicCheck::run(const ContentFolder &folder, CheckReport &report)
{
    checkPlayable(folder, report);
    checkAlbumTrackIDs(folder, report);
    checkLyrics(folder, report);
}
