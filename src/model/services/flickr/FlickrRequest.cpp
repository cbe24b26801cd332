#include "model/services/flickr/FlickrRequest.h"

namespace {

// An identifier from a module must not add parameters of its own or leave the query.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QUrl FlickrRequest::getInfo(const QString &photosetId) const
{
    return call(METHOD_GET_INFO, {{QStringLiteral("photoset_id"), queryValue(photosetId)}});
}

QUrl FlickrRequest::getPhotos(const QString &photosetId) const
{
    return call(METHOD_GET_PHOTOS,
                {{QStringLiteral("photoset_id"), queryValue(photosetId)},
                 {QStringLiteral("extras"), QString(EXTRAS).replace(u' ', QStringLiteral("%20"))},
                 {QStringLiteral("media"), QStringLiteral("photos")}});
}

QUrl FlickrRequest::call(const QString &method, const Parameters &parameters) const
{
    QString url = m_baseUrl + PATH + QStringLiteral("?method=") + method
        + QStringLiteral("&api_key=") + queryValue(m_apiKey)
        + QStringLiteral("&format=json&nojsoncallback=1");
    for (const auto &[name, value] : parameters)
        url += u'&' + name + u'=' + value;
    // Already encoded: taken byte for byte, so the server receives exactly this line.
    return QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
}
