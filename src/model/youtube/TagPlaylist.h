#pragma once

#include "model/youtube/BaseYouTubePlaylist.h"

// The videos carrying one tag: of the videos module's tag entry with that label when it names
// its service ({"service": "peertube", "tag": "name"}), else of the data API.
class TagPlaylist : public BaseYouTubePlaylist
{
    Q_OBJECT

public:
    static inline const QString TYPE = QStringLiteral("tag");

    TagPlaylist(Model *model, const QString &id, QObject *parent = nullptr);

    // What the fan videos page shows for a tag entry.
    [[nodiscard]] static QString label(const QVariant &entry);
};
