/*
 * Fills an id into a path template between host and fixed parameters and parses the result as a
 * URL; the cache keys take the id unencoded.
 */
#include "model/services/youtube/YouTubeRequest.h"

#include "model/Settings.h"

QString YouTubeRequest::url(const QString &host, const QString &pathTemplate, const QString &id,
                            const QString &params)
{
    QString path = pathTemplate;
    // An id "a/b" goes in as a%2Fb. The encoded form is pure ASCII, so reading it as Latin-1 loses
    // nothing.
    path.replace(QLatin1String("{{id}}"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
    return Settings::serviceBaseUrl(host) + path + params;
}

QString YouTubeRequest::playlistKey(const QString &type, const QString &id)
{
    return CACHE_PREFIX + type + u'_' + id;
}

QUrl YouTubeRequest::videoUrl(const QString &host, const QString &id)
{
    return QUrl::fromEncoded(url(host, VIDEO_URL, id, VIDEO_PARAMS).toUtf8(), QUrl::StrictMode);
}

QUrl YouTubeRequest::listUrl(const QString &host, const QString &pathTemplate, const QString &id)
{
    return QUrl::fromEncoded(url(host, pathTemplate, id, PARAMS).toUtf8(), QUrl::StrictMode);
}
