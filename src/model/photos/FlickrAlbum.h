/*
 * Declares an album whose state is two optionals, filled by the loaders' handlers or from the
 * cache and read by the overridden getters.
 */
#pragma once

#include "model/photos/IPhotoAlbum.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// A Flickr photoset: its info answer (the metadata) and its photo list, fetched or cached
// together.
class FlickrAlbum : public IPhotoAlbum
{
    Q_OBJECT

public:
    // The photoset id is appended to these prefixes; entries stored under an earlier prefix are no
    // longer found once it changes.
    static inline const QString META_KEY = QStringLiteral("photos_flickr_meta_");
    static inline const QString LIST_KEY = QStringLiteral("photos_flickr_list_");

    FlickrAlbum(QString photosetId, const PhotoServices &services, QObject *parent = nullptr);

    [[nodiscard]] QString title() const override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QString description() const override;
    [[nodiscard]] QList<LoaderItem *> metadataLoaders() override;
    bool loadCachedData() override;

protected:
    [[nodiscard]] QStringList thumbnailUrls() const override;
    [[nodiscard]] QStringList photoUrls() const override;

private:
    void readInfo(const QByteArray &body);
    void readList(const QByteArray &body);

    QString m_id;
    // No value means that no usable answer has been read yet. An empty array in m_list is an
    // answer too, though count gives zero for both.
    std::optional<QJsonObject> m_meta;
    std::optional<QJsonArray> m_list;
};
