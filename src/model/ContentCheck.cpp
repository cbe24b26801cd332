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

// Records of a regrouped collection ("album", "track") on both sides, by identifier.
void appendRecords(QList<UpdateableContentVO> &list, const ContentCheck::Modules &current,
                   const ContentCheck::Modules &old, const QString &module,
                   const QString &collection, const QStringList &fields)
{
    const auto now = current.constFind(module);
    const auto before = old.constFind(module);
    if (now == current.constEnd() || before == old.constEnd())
        return;
    const QVariantMap records = now->value(collection).toMap();
    const QVariantMap oldRecords = before->value(collection).toMap();
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        const auto previous = oldRecords.constFind(it.key());
        if (previous != oldRecords.constEnd())
            append(list, it.value().toMap(), previous.value().toMap(), fields);
    }
}

} // namespace

QList<UpdateableContentVO> ContentCheck::build(const Modules &current, const Modules &old,
                                               bool *showsFound)
{
    QList<UpdateableContentVO> list;
    const QString biography = QStringLiteral("biography");
    if (current.contains(biography) && old.contains(biography)) {
        append(list, current.value(biography), old.value(biography),
               {QStringLiteral("biographyText"), QStringLiteral("biographyImage")});
    }
    const QStringList common = {QStringLiteral("tabBarImage"), QStringLiteral("backgroundImage"),
                                QStringLiteral("homeButtonBackgroundNormal"),
                                QStringLiteral("homeButtonBackgroundHighlighted")};
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        const auto before = old.constFind(it.key());
        if (before != old.constEnd())
            append(list, it.value(), before.value(), common);
    }
    appendRecords(list, current, old, QStringLiteral("albums"), QStringLiteral("album"),
                  {QStringLiteral("credits"), QStringLiteral("artwork")});
    appendRecords(list, current, old, QStringLiteral("tracks"), QStringLiteral("track"),
                  {QStringLiteral("lyrics")});

    const QString shows = QStringLiteral("shows");
    const bool found = current.contains(shows) && old.contains(shows);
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
