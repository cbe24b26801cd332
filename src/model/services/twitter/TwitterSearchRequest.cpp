/*
 * Builds the search URL and the cache key for one query: the URL carries the query
 * percent-encoded, the key holds it raw.
 */
#include "model/services/twitter/TwitterSearchRequest.h"

#include "model/Settings.h"

QString TwitterSearchRequest::cacheKey(const QString &query)
{
    return CACHE_PREFIX + query;
}

QUrl TwitterSearchRequest::url(const QString &host, const QString &query)
{
    // Host, path and query are already in encoded form here, so "a&b" arrives as q=a%26b and stays
    // one parameter.
    return QUrl::fromEncoded(Settings::serviceBaseUrl(host).toUtf8() + PATH.toUtf8()
                                 + "?q=" + encodeComponent(query),
                             QUrl::StrictMode);
}

QByteArray TwitterSearchRequest::encodeComponent(const QString &text)
{
    // toPercentEncoding already leaves letters, digits and - . _ ~ alone.
    return text.toUtf8().toPercentEncoding("!*'()");
}
