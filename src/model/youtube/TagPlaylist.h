#pragma once

#include "model/youtube/BaseYouTubePlaylist.h"

// The videos carrying one tag.
class TagPlaylist : public BaseYouTubePlaylist
{
    Q_OBJECT

public:
    static inline const QString TYPE = QStringLiteral("tag");

    TagPlaylist(Model *model, const QString &id, QObject *parent = nullptr);
};
