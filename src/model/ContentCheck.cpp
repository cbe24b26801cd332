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
    for (auto it = records.constBegin(); it != records.constEnd(); ++it)
        append(list, it.value().toMap(), oldRecords.value(it.key()).toMap(), fields);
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
    for (auto it = current.constBegin(); it != current.constEnd(); ++it)
        append(list, it.value(), old.value(it.key()), common);
    appendRecords(list, current, old, QStringLiteral("albums"), QStringLiteral("album"),
                  {Field(QStringLiteral("credits")), Field(QStringLiteral("artwork"))});
    appendRecords(list, current, old, QStringLiteral("tracks"), QStringLiteral("track"),
                  {Field(QStringLiteral("lyrics"))});

    const QString shows = QStringLiteral("shows");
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
    // Many records name the same file: it is resolved once.
    QHash<QString, QString> files;
    for (const UpdateableContentVO &entry : entries) {
        if (entry.path.isEmpty())
            continue;
        auto file = files.constFind(entry.path);
        if (file == files.constEnd())
            file = files.insert(entry.path, ContentUrl::localFile(storageDir, entry.path));
        if (file->isEmpty()) {
            result.findings.append({true, entry});
            continue;
        }
        if (!entry.newMD5.isEmpty())
            result.expected.insert(*file, entry.newMD5.toLower());
        if (entry.updated(*file, onDisk))
            result.findings.append({false, entry});
    }
    return result;
}
