#include "model/ContentCheck.h"

namespace {

const QString kUrl = QStringLiteral("URL");
const QString kMd5 = QStringLiteral("MD5");

void append(QList<UpdateableContentVO> &list, const QVariantMap &current, const QVariantMap &old,
            const QStringList &fields)
{
    for (const QString &field : fields) {
        list.append(UpdateableContentVO(current.value(field + kUrl).toString(),
                                        current.value(field + kMd5).toString(),
                                        old.value(field + kMd5).toString()));
    }
}

// Records of a regrouped collection ("album", "track"), with their previous selves by identifier.
void appendRecords(QList<UpdateableContentVO> &list, const ContentCheck::Modules &current,
                   const ContentCheck::Modules &old, const QString &module,
                   const QString &collection, const QStringList &fields)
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
           {QStringLiteral("biographyText"), QStringLiteral("biographyImage")});
    const QStringList common = {QStringLiteral("tabBarImage"), QStringLiteral("backgroundImage"),
                                QStringLiteral("homeButtonBackgroundNormal"),
                                QStringLiteral("homeButtonBackgroundHighlighted")};
    for (auto it = current.constBegin(); it != current.constEnd(); ++it)
        append(list, it.value(), old.value(it.key()), common);
    appendRecords(list, current, old, QStringLiteral("albums"), QStringLiteral("album"),
                  {QStringLiteral("credits"), QStringLiteral("artwork")});
    appendRecords(list, current, old, QStringLiteral("tracks"), QStringLiteral("track"),
                  {QStringLiteral("lyrics")});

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
