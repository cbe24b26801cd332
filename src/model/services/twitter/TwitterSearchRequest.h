#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The search service's request for one query, and the feed-cache key of its answer.
class TwitterSearchRequest
{
public:
    static inline const QString CACHE_PREFIX = QStringLiteral("twitter_");
    static inline const QString PATH = QStringLiteral("/search.json");

    // The query as it stands, not encoded.
    [[nodiscard]] static QString cacheKey(const QString &query);
    // host, optionally with a port or a leading "https://"; the one parameter q.
    [[nodiscard]] static QUrl url(const QString &host, const QString &query);
    // Every byte of the UTF-8 text except ASCII letters, digits and - _ . ! ~ * ' ( ) as %XX.
    [[nodiscard]] static QByteArray encodeComponent(const QString &text);
};
