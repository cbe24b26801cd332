#pragma once

#include "model/youtube/BaseYouTubePlaylist.h"

#include <QVariant>

// The uploads of one user, or of the channel an entry that names its service gives
// ({"service": "peertube", "channel": "name"}, {"service": "youtube-data", "channel": "@handle"}).
class ChannelPlaylist : public BaseYouTubePlaylist
{
    Q_OBJECT

public:
    // Part of the cache key: id "abc" is kept under "youtube_channel_abc".
    static inline const QString TYPE = QStringLiteral("channel");

    ChannelPlaylist(const PlaylistServices &services, const QVariant &entry,
                    QObject *parent = nullptr);

    // The user, or the channel of an entry that names its service.
    [[nodiscard]] static QString label(const QVariant &entry);
};
