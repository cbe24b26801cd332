#pragma once

#include "model/music/TrackCatalog.h"
#include "ui/list/BaseListItem.h"
#include "ui/list/TextMeasure.h"

#include <QString>

#include <memory>
#include <unordered_map>

class DynamicImage;
class Model;
class TextField;

// One playable track in the music list: the album artwork, the track name and the album name.
// A tap opens the song page on the track.
class MusicItem : public BaseListItem
{
    Q_OBJECT

public:
    // What the rows of one list share: the records their text fields are made from, and their
    // measures, read once from the store's app module.
    // Rows of one album share its cover: one queued load and one decode for all of them.
    struct Looks
    {
        explicit Looks(Model *model);
        ~Looks();

        // The cover of that URL, queued on the store the first time it is asked for.
        [[nodiscard]] const DynamicImage *cover(const QString &artworkURL);

        QSizeF arrow = BaseListItem::disclosureArrowSize();

        TextMeasure track;
        TextMeasure album;

    private:
        Model *m_model = nullptr;
        std::unordered_map<QString, std::unique_ptr<DynamicImage>> m_covers;
    };

    // Where the text column starts, for the current screen.
    [[nodiscard]] static qreal titleX();

    // Drawn at once.
    MusicItem(const TrackCatalog::Entry &entry, Model *model, Controller *controller,
              View *parent = nullptr);
    // Drawn when first needed; the artwork is queued on the store at once all the same.
    MusicItem(const TrackCatalog::Entry &entry, Model *model, Controller *controller,
              std::shared_ptr<Looks> looks, View *parent = nullptr);
    // The same, reading an entry that its owner keeps, such as the store's catalogue.
    MusicItem(std::shared_ptr<const TrackCatalog::Entry> entry, Model *model,
              Controller *controller, std::shared_ptr<Looks> looks, View *parent = nullptr);

    [[nodiscard]] const TrackCatalog::Entry &entry() const { return *m_entry; }
    // The navigation parameters a tap hands to the song page.
    [[nodiscard]] QVariantMap record() const;
    [[nodiscard]] DynamicImage *albumCover() const;
    [[nodiscard]] TextField *trackField() const;
    [[nodiscard]] TextField *albumField() const;
    // The track and album names, drawn or not.
    [[nodiscard]] QString accessibleName() const override;

protected:
    void draw() override;
    void click() override;

private:
    // Where the album name goes, below a track name of that text height.
    [[nodiscard]] qreal albumY(qreal trackTextHeight) const;

    std::shared_ptr<const TrackCatalog::Entry> m_entry;
    std::shared_ptr<Looks> m_looks;
    DynamicImage *m_albumCover = nullptr;
    TextField *m_trackField = nullptr;
    TextField *m_albumField = nullptr;
};
