#pragma once

#include "model/music/TrackCatalog.h"
#include "ui/list/BaseListItem.h"

class DynamicImage;
class Model;
class TextField;

// One playable track in the music list: the album artwork, the track name and the album name.
// A tap opens the song page on the track.
class MusicItem : public BaseListItem
{
    Q_OBJECT

public:
    // Where the text column starts, for the current screen.
    [[nodiscard]] static qreal titleX();

    MusicItem(const TrackCatalog::Entry &entry, Model *model, View *parent = nullptr);

    [[nodiscard]] const TrackCatalog::Entry &entry() const { return m_entry; }
    // The navigation parameters a tap hands to the song page.
    [[nodiscard]] QVariantMap record() const;
    [[nodiscard]] DynamicImage *albumCover() const { return m_albumCover; }
    [[nodiscard]] TextField *trackField() const { return m_trackField; }
    [[nodiscard]] TextField *albumField() const { return m_albumField; }

protected:
    void draw() override;
    void click() override;

private:
    TrackCatalog::Entry m_entry;
    DynamicImage *m_albumCover = nullptr;
    TextField *m_trackField = nullptr;
    TextField *m_albumField = nullptr;
};
