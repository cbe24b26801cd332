#pragma once

#include "pages/abstract/ScrollablePage.h"

// The photo albums, one row each with thumbnail, title, count and description.
class PhotosPage : public ScrollablePage
{
    Q_OBJECT

public:
    PhotosPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    void load(const QVariant &params) override;

private:
    void showAlbums();
};
