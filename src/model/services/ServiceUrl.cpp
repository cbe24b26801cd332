/*
 * Builds base URLs, decides which of them may carry a key, and encodes or parses the pieces of a
 * request.
 */
#include "model/services/ServiceUrl.h"

#include <QHostAddress>

namespace ServiceUrl {

QString base(const QString &host, const QString &defaultScheme)
{
    QString url = host.trimmed();
    if (!url.startsWith(QLatin1String("https://")) && !url.startsWith(QLatin1String("http://")))
        url = defaultScheme + QStringLiteral("://") + url;
    // Callers append paths that begin with "/", so a slash kept here would be doubled.
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

bool mayCarryKey(const QString &baseUrl)
{
    const QUrl url(baseUrl);
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString encode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl exact(const QString &url)
{
    return QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
}

} // namespace ServiceUrl
