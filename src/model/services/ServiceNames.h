#pragma once

#include <QString>
#include <QStringList>

// The names a module entry gives its service, one place for the application and the maker's
// tools. An entry without a name keeps meaning the service its module was first written for.
namespace ServiceNames {

inline const QString TWITTER_SEARCH = QStringLiteral("twitter");
inline const QString YOUTUBE_JSONC = QStringLiteral("youtube");
inline const QString FLICKR = QStringLiteral("flickr");
inline const QString PICASA = QStringLiteral("picasa");
inline const QString MASTODON = QStringLiteral("mastodon");
inline const QString BLUESKY = QStringLiteral("bluesky");
inline const QString PEERTUBE = QStringLiteral("peertube");
inline const QString YOUTUBE_DATA = QStringLiteral("youtube-data");
inline const QString PIXELFED = QStringLiteral("pixelfed");

// The services of each kind of entry.
inline const QStringList TIMELINES {TWITTER_SEARCH, MASTODON, BLUESKY};
inline const QStringList PLAYLISTS {YOUTUBE_JSONC, PEERTUBE, YOUTUBE_DATA};
inline const QStringList ALBUMS {FLICKR, PICASA, PIXELFED};

} // namespace ServiceNames
