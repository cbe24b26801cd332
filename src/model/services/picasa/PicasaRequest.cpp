#include "model/services/picasa/PicasaRequest.h"

namespace {

// Names from a module stay one path segment each.
QString segment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QUrl PicasaRequest::album(const QString &user, const QString &albumId) const
{
    const QString url = m_baseUrl + ALBUM_PATH + segment(user) + QStringLiteral("/albumid/")
        + segment(albumId) + u'?' + ALBUM_QUERY;
    return QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
}
