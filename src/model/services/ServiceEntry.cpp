/*
 * Reads a module's entry from a QVariant and makes the label a list shows for it. label() goes
 * through read(), so an object that read() refuses has an empty label.
 */
#include "model/services/ServiceEntry.h"

#include <QStringList>
#include <QVariantMap>

std::optional<ServiceEntry> ServiceEntry::read(const QVariant &entry, const QStringList &valueKeys)
{
    if (entry.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap fields = entry.toMap();
    ServiceEntry out;
    out.service = fields.value(QStringLiteral("service")).toString();
    out.host = fields.value(QStringLiteral("host")).toString();
    out.title = fields.value(QStringLiteral("title")).toString();
    for (const QString &key : valueKeys) {
        // The first key present wins even when its value is empty: later keys are then not tried,
        // and the entry is refused below.
        if (fields.contains(key)) {
            out.value = fields.value(key).toString();
            break;
        }
    }
    if (out.service.isEmpty() || out.value.isEmpty())
        return std::nullopt;
    return out;
}

QString ServiceEntry::label(const QVariant &entry, const QStringList &valueKeys,
                            const QString &valuePrefix)
{
    if (entry.typeId() != QMetaType::QVariantMap)
        return entry.toString();
    const std::optional<ServiceEntry> named = read(entry, valueKeys);
    if (!named)
        return {};
    if (!named->title.isEmpty())
        return named->title;
    // The prefix is not doubled: with "#", both "qt" and "#qt" give "#qt".
    return named->value.startsWith(valuePrefix) ? named->value : valuePrefix + named->value;
}
