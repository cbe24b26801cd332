/*
 * Builds the URLs of the two photoset calls from a base URL and a key fixed at construction. Both
 * public calls percent-encode the id and pass their parameters to one private builder, which adds
 * the method, the key and the JSON format.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// The Flickr REST calls an album makes: unsigned GETs carrying the application's key.
class FlickrRequest
{
public:
    static inline const QString PATH = QStringLiteral("/services/rest/");
    static inline const QString METHOD_GET_INFO = QStringLiteral("flickr.photosets.getInfo");
    static inline const QString METHOD_GET_PHOTOS = QStringLiteral("flickr.photosets.getPhotos");
    // Sent as it stands, its blanks as %20.
    static inline const QString EXTRAS = QStringLiteral(
        "date_taken, geo, tags, machine_tags, o_dims, views, url_sq, url_t, url_s, url_m, url_o");

    FlickrRequest(QString baseUrl, QString apiKey)
        : m_baseUrl(std::move(baseUrl)), m_apiKey(std::move(apiKey))
    {
    }

    [[nodiscard]] const QString &baseUrl() const { return m_baseUrl; }
    [[nodiscard]] QUrl getInfo(const QString &photosetId) const;
    [[nodiscard]] QUrl getPhotos(const QString &photosetId) const;

private:
    using Parameters = QList<QPair<QString, QString>>;
    // Joins the values as they come, so they must already be percent-encoded; of the values, only
    // the key is encoded inside.
    [[nodiscard]] QUrl call(const QString &method, const Parameters &parameters) const;

    QString m_baseUrl;
    QString m_apiKey;
};
