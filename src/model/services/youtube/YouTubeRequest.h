#pragma once

#include <QString>
#include <QUrl>

// The data API's requests (JSON-C, version 2) and the feed-cache keys of their answers.
class YouTubeRequest
{
public:
    static inline const QString USER_URL = QStringLiteral("/feeds/api/users/{{id}}/uploads");
    static inline const QString TAGS_URL = QStringLiteral("/feeds/api/videos/-/{{id}}");
    static inline const QString VIDEO_URL = QStringLiteral("/feeds/api/videos/{{id}}");
    static inline const QString PARAMS = QStringLiteral("?alt=jsonc&v=2&max-results=30");
    static inline const QString VIDEO_PARAMS = QStringLiteral("?alt=jsonc&v=2");
    static inline const QString CACHE_PREFIX = QStringLiteral("youtube_");
    static inline const QString FEATURED_PREFIX = QStringLiteral("youtube_featured_");

    // The template on the host, "{{id}}" replaced by the id. Letters, digits and - . _ ~ go in
    // as they are; anything else is percent-encoded, so that an id cannot change the path.
    [[nodiscard]] static QString url(const QString &host, const QString &pathTemplate,
                                     const QString &id, const QString &params);
    // A list: the template with the list parameters.
    [[nodiscard]] static QUrl listUrl(const QString &host, const QString &pathTemplate,
                                      const QString &id);
    // "youtube_" + type + "_" + id.
    [[nodiscard]] static QString playlistKey(const QString &type, const QString &id);
    [[nodiscard]] static QString featuredKey(const QString &id) { return FEATURED_PREFIX + id; }
    [[nodiscard]] static QUrl videoUrl(const QString &host, const QString &id);
};
