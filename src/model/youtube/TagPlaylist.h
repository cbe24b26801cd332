#pragma once

#include "model/youtube/BaseYouTubePlaylist.h"

#include <QVariant>

// The videos carrying one tag: of the service a tag entry names ({"service": "peertube", "tag":
// "name"}), else, for a plain tag, of the data API.
class TagPlaylist : public BaseYouTubePlaylist
{
    Q_OBJECT

public:
    // Keeps a tag's cache key apart from that of a channel with the same id.
    static inline const QString TYPE = QStringLiteral("tag");

    TagPlaylist(const PlaylistServices &services, const QVariant &entry, QObject *parent = nullptr);

    // What the fan videos page shows for a tag entry.
    [[nodiscard]] static QString label(const QVariant &entry);
    // The entry of the videos module's tag entries that names its service and shows as label;
    // else label itself, a plain tag.
    [[nodiscard]] static QVariant entryFor(const QVariantList &tagEntries, const QString &label);
};
