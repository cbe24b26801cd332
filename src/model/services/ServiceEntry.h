#pragma once

#include <QString>
#include <QVariant>

// A module entry that names its service: {"service": NAME, "host": URL, KEY: VALUE, "title":
// TEXT}, host and title optional. A plain text entry keeps meaning the service its module was
// first written for, and is no ServiceEntry.
struct ServiceEntry
{
    QString service;
    // Empty: the service's host setting.
    QString host;
    // The account, handle, channel, tag or album the entry asks for.
    QString value;
    QString title;

    // The entry, when it is an object with a service and the value key; valueKeys are tried in
    // order.
    [[nodiscard]] static std::optional<ServiceEntry> read(const QVariant &entry,
                                                          const QStringList &valueKeys);
    // What a list shows for an entry: its title, else valuePrefix + its value; a text entry as
    // it stands.
    [[nodiscard]] static QString label(const QVariant &entry, const QStringList &valueKeys,
                                       const QString &valuePrefix = {});
};
