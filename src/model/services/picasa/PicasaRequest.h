#pragma once

#include <QString>
#include <QUrl>

// The Picasa album feed request: one album, JSON-C, photo entries, API version 2.
class PicasaRequest
{
public:
    static inline const QString ALBUM_PATH = QStringLiteral("/data/feed/api/user/");
    static inline const QString ALBUM_QUERY = QStringLiteral("alt=jsonc&kind=photo&v=2");

    explicit PicasaRequest(QString baseUrl) : m_baseUrl(std::move(baseUrl)) { }

    [[nodiscard]] QUrl album(const QString &user, const QString &albumId) const;

private:
    QString m_baseUrl;
};
