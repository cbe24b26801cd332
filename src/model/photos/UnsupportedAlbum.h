#pragma once

#include "model/photos/IPhotoAlbum.h"

// An entry of a service the application does not know: an album without data, so that every
// other album keeps the index of its entry.
class UnsupportedAlbum : public IPhotoAlbum
{
    Q_OBJECT

public:
    using IPhotoAlbum::IPhotoAlbum;

    [[nodiscard]] QString title() const override { return {}; }
    [[nodiscard]] int count() const override { return 0; }
    [[nodiscard]] QString description() const override { return {}; }
    [[nodiscard]] QList<LoaderItem *> metadataLoaders() override { return {}; }
    // There is nothing to fetch, so there is nothing to wait for either.
    bool loadCachedData() override { return true; }

protected:
    [[nodiscard]] QStringList thumbnailUrls() const override { return {}; }
    [[nodiscard]] QStringList photoUrls() const override { return {}; }
};
