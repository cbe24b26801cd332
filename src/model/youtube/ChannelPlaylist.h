#pragma once

#include "model/youtube/BaseYouTubePlaylist.h"

// The uploads of one user.
class ChannelPlaylist : public BaseYouTubePlaylist
{
    Q_OBJECT

public:
    static inline const QString TYPE = QStringLiteral("channel");

    ChannelPlaylist(Model *model, const QString &id, QObject *parent = nullptr);
};
