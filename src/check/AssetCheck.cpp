/*
 * Checks the references of a content folder in both directions: each must lead to an existing file
 * that matches any digest written with it, and each file should be needed by something. The first
 * two loops mark the files they account for as used, and the last one warns about the rest, so all
 * marking has to come before it. Broken references and digests are errors, leftover files only
 * warnings.
 */
#include "check/AssetCheck.h"

#include "check/CheckReport.h"
#include "check/ContentFolder.h"
#include "model/DigestManifest.h"

#include <QFileInfo>

void AssetCheck::run(const ContentFolder &folder, CheckReport &report)
{
    // The store's own digests; kept in memory only, the folder is not written to.
    DigestManifest digests {QString()};
    for (const ContentFolder::Reference &reference : folder.references()) {
        if (reference.target.isEmpty()) {
            report.error(reference.file, reference.key,
                         QStringLiteral("names %1, which leads out of the content folder; the "
                                        "app refuses it")
                             .arg(reference.url));
            continue;
        }
        if (!QFileInfo(reference.target).isFile()) {
            report.error(reference.file, reference.key,
                         QStringLiteral("names %1, but there is no such file in the folder")
                             .arg(folder.relative(reference.target)));
            continue;
        }
        // Marked before the digest is compared, so a file with a wrong digest gets that one error
        // and not a warning as unused too.
        folder.markUsed(reference.target);
        // Upper case in the module is no mismatch: AB12 is compared as ab12. Without a written
        // digest the file is not hashed at all.
        const QString written = reference.digest.toLower();
        if (written.isEmpty())
            continue;
        const QString actual = digests.digestOf(reference.target);
        if (written != actual)
            report.error(reference.file, reference.digestKey,
                         QStringLiteral("is %1, but %2 has the digest %3: phones that have the "
                                        "file would keep their old copy, or fetch it at every "
                                        "start (publish the folder to fill digests in)")
                             .arg(written, folder.relative(reference.target), actual));
    }
    // This audio is found by the track's id alone: id 7 stands for tracks/7.mp3. A missing file is
    // no error here, since it is only a fallback.
    const QVariantMap tracks = folder.decoded(QStringLiteral("tracks"));
    for (const QVariant &record : tracks.value(QStringLiteral("trackArray")).toList()) {
        // Audio the player falls back to when a track has no stream link.
        const QString audio = folder.fileOf(QStringLiteral("qxconfig:///tracks/")
                                            + record.toMap().value(QStringLiteral("id")).toString()
                                            + QStringLiteral(".mp3"));
        if (!audio.isEmpty() && QFileInfo(audio).isFile())
            folder.markUsed(audio);
    }
    for (const QString &file : folder.files()) {
        if (!folder.isUsed(file))
            report.warning(file, {},
                           QStringLiteral("no module names this file, so the app never shows "
                                          "it; remove it, or name it where it belongs"));
    }
}
