#pragma once

#include "ui/list/BaseListItem.h"

#include <QVariantMap>

class AlbumCover;
class PhotoAlbum;
class TextField;

// A row of the album list: the album's thumbnail, title, photo count and the start of its
// description. A tap opens the album's grid.
class PhotoAlbumItem : public BaseListItem
{
    Q_OBJECT

public:
    // Characters of the description shown.
    static constexpr qsizetype DESCRIPTION_LENGTH = 120;

    // Colours and font sizes from the store's app module; taps go to the controller.
    PhotoAlbumItem(Model *model, Controller *controller, PhotoAlbum *album, View *parent = nullptr);

    [[nodiscard]] PhotoAlbum *album() const { return m_album; }
    // The album's thumbnail; nullptr for an album without one.
    [[nodiscard]] AlbumCover *thumbnail() const { return m_thumbnail; }
    [[nodiscard]] TextField *titleField() const { return m_title; }
    [[nodiscard]] TextField *countField() const { return m_count; }
    [[nodiscard]] TextField *descriptionField() const { return m_description; }

protected:
    void draw() override;
    void click() override;

private:
    [[nodiscard]] TextField *makeField(const QString &text, const QVariantMap &style,
                                       const QString &colorKey, const QString &sizeKey,
                                       bool html) const;

    PhotoAlbum *m_album = nullptr;
    QVariantMap m_app;
    AlbumCover *m_thumbnail = nullptr;
    TextField *m_title = nullptr;
    TextField *m_count = nullptr;
    TextField *m_description = nullptr;
};
