/*
 * Compares the current content records with the previous ones to find files that need attention.
 * build() flattens the modules into a list of entries, each with a path, its new digest and its
 * old one; run() resolves each path to a local file and asks the entry whether that file is
 * updated, with the manifest of digests on disk at hand. The outcome is a list of findings, plus
 * the digest expected for each resolved file that has one.
 */
#include "model/ContentCheck.h"

#include "model/ContentUrl.h"

namespace {

// An asset field's two names in a record, made once rather than for every record.
struct Field
{
    explicit Field(const QString &name)
        : url(name + QStringLiteral("URL")), md5(name + QStringLiteral("MD5"))
    {
    }
    QString url;
    QString md5;
};

// Adds one entry for each field, even when the record lacks it: the path is then empty, and run()
// passes over it. Only the digest is taken from the old record, not its URL.
void append(QList<UpdateableContentVO> &list, const QVariantMap &current, const QVariantMap &old,
            const QList<Field> &fields)
{
    for (const Field &field : fields) {
        list.append(UpdateableContentVO(current.value(field.url).toString(),
                                        current.value(field.md5).toString(),
                                        old.value(field.md5).toString()));
    }
}

// Records of a regrouped collection ("album", "track"), with their previous selves by identifier.
void appendRecords(QList<UpdateableContentVO> &list, const ContentCheck::Modules &current,
                   const ContentCheck::Modules &old, const QString &module,
                   const QString &collection, const QList<Field> &fields)
{
    const QVariantMap records = current.value(module).value(collection).toMap();
    const QVariantMap oldRecords = old.value(module).value(collection).toMap();
    list.reserve(list.size() + records.size() * fields.size());
    // Both are ordered by identifier: walked side by side rather than searched record by record.
    auto previous = oldRecords.constBegin();
    // With old keys "1" and "3" and current keys "2" and "3", the walk moves past "1" at "2",
    // finds "3" there and treats "2" as new, then matches "3". Keys compare as strings in both
    // maps, so "10" comes before "9" in each and the walk stays in step.
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        while (previous != oldRecords.constEnd() && previous.key() < it.key())
            ++previous;
        const bool known = previous != oldRecords.constEnd() && previous.key() == it.key();
        // A record without a previous self gets an empty map, and so empty old digests.
        append(list, it.value().toMap(), known ? previous.value().toMap() : QVariantMap(), fields);
    }
}

} // namespace

QList<UpdateableContentVO> ContentCheck::build(const Modules &current, const Modules &old,
                                               bool *showsFound)
{
    QList<UpdateableContentVO> list;
    const QString biography = QStringLiteral("biography");
    append(list, current.value(biography), old.value(biography),
           {Field(QStringLiteral("biographyText")), Field(QStringLiteral("biographyImage"))});
    const QList<Field> common
        = {Field(QStringLiteral("tabBarImage")), Field(QStringLiteral("backgroundImage")),
           Field(QStringLiteral("homeButtonBackgroundNormal")),
           Field(QStringLiteral("homeButtonBackgroundHighlighted"))};
    // Goes by the current modules only: one that exists just in the old set adds nothing, and one
    // that is new finds an empty old map.
    for (auto it = current.constBegin(); it != current.constEnd(); ++it)
        append(list, it.value(), old.value(it.key()), common);
    appendRecords(list, current, old, QStringLiteral("albums"), QStringLiteral("album"),
                  {Field(QStringLiteral("credits")), Field(QStringLiteral("artwork"))});
    appendRecords(list, current, old, QStringLiteral("tracks"), QStringLiteral("track"),
                  {Field(QStringLiteral("lyrics"))});

    const QString shows = QStringLiteral("shows");
    // Tests for the module itself, so an empty one still counts as found.
    const bool found = current.contains(shows);
    if (showsFound)
        *showsFound = found;
    if (found) {
        const QVariantMap now = current.value(shows);
        list.append(
            UpdateableContentVO(now.value(QStringLiteral("showsFeedPath")).toString(),
                                now.value(QStringLiteral("showsFeedMD5")).toString(),
                                old.value(shows).value(QStringLiteral("showsFeedMD5")).toString()));
    }
    return list;
}

ContentCheck::Result ContentCheck::run(const Modules &current, const Modules &old,
                                       const QString &storageDir, DigestManifest &onDisk)
{
    Result result;
    const QList<UpdateableContentVO> entries = build(current, old, &result.showsFound);
    // Many records name the same file: it is resolved, and looked at for a digest, once.
    struct Judged
    {
        QString file;
        QString md5; // the digest the verdict was given for
        QString expected; // md5 in lower case
        bool updated = false;
        bool judged = false;
    };
    QHash<QString, Judged> byPath;
    for (const UpdateableContentVO &entry : entries) {
        if (entry.path.isEmpty())
            continue;
        auto found = byPath.find(entry.path);
        if (found == byPath.end())
            found = byPath.insert(entry.path,
                                  {ContentUrl::localFile(storageDir, entry.path), {}, {}});
        Judged &judged = *found;
        // An empty result means the path has no local file; the finding is marked with true and no
        // digest is looked at.
        if (judged.file.isEmpty()) {
            result.findings.append({true, entry});
            continue;
        }
        // The verdict is reused only for the same digest, so a record naming the file with another
        // one is judged afresh. The flag is needed for a first entry with an empty digest, which
        // would otherwise equal the initial empty md5 and never be judged.
        if (!judged.judged || judged.md5 != entry.newMD5) {
            judged.updated = entry.updated(judged.file, onDisk);
            judged.md5 = entry.newMD5;
            judged.expected = entry.newMD5.toLower();
            judged.judged = true;
        }
        // Recorded whether or not the file is updated; if records disagree about a file, the last
        // digest that is not empty stays.
        if (!entry.newMD5.isEmpty())
            result.expected.insert(judged.file, judged.expected);
        // Added for each entry rather than each file: three records naming one updated file give
        // three findings.
        if (judged.updated)
            result.findings.append({false, entry});
    }
    return result;
}
