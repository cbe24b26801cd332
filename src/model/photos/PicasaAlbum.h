/*
 * Declares an album whose title, count, description and picture URLs all come from one optional
 * data object, so a single request or cache entry fills it. The user and album id, split once in
 * the constructor, form both the request and the cache key.
 */
#pragma once

#include "model/photos/IPhotoAlbum.h"

#include <QJsonObject>

#include <optional>

// A Picasa web album, named "user/album": one feed answer holds its metadata and its photos.
class PicasaAlbum : public IPhotoAlbum
{
    Q_OBJECT

public:
    static inline const QString META_KEY = QStringLiteral("photos_picasa_meta_");

    PicasaAlbum(const QString &userAndAlbum, const PhotoServices &services,
                QObject *parent = nullptr);

    [[nodiscard]] QString user() const { return m_user; }
    [[nodiscard]] QString albumId() const { return m_albumId; }
    [[nodiscard]] QString cacheKey() const { return META_KEY + m_user + u'_' + m_albumId; }

    [[nodiscard]] QString title() const override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QString description() const override;
    [[nodiscard]] QList<LoaderItem *> metadataLoaders() override;
    bool loadCachedData() override;

protected:
    [[nodiscard]] QStringList thumbnailUrls() const override;
    [[nodiscard]] QStringList photoUrls() const override;

private:
    void readAlbum(const QByteArray &body);

    QString m_user;
    QString m_albumId;
    // None until a body with a data object was read, and none again after a JSON body without one.
    std::optional<QJsonObject> m_data;
};
