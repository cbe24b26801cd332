/*
 * Builds a music row that either draws in its constructor or only works out its bounds there and
 * draws later. The deferred constructor repeats the positions used in draw(), so a change to one
 * layout needs the same change in the other, or the list shifts when a row draws. The field
 * accessors go through drawn(), which makes the parts first. Rows given the same Looks share its
 * text records and its covers, kept by URL.
 */
#include "ui/list/MusicItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "pages/MusicPage.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "utils/ColorUtils.h"
#include "utils/DynamicImage.h"
#include "utils/ResizeUtil.h"

namespace {
// Colour and size from the app module, wrapped at the text column's width.
QVariantMap fieldRecord(const Model *model, const char *colorKey, const char *sizeKey)
{
    // Without a store the map is empty, so the font size is computed from 0.
    const QVariantMap app = model ? model->app() : QVariantMap();
    return {{QStringLiteral("color"),
             ColorUtils::fromModuleColor(app.value(QLatin1String(colorKey)).toString())},
            {QStringLiteral("size"),
             ResizeUtil::getResizedHeightDimension(app.value(QLatin1String(sizeKey)).toReal())},
            {QStringLiteral("width"), ResizeUtil::getResizedWidthDimension(200)}};
}
} // namespace

MusicItem::Looks::Looks(Model *model)
    : track(fieldRecord(model, "tableTitleTextColor", "tableLargeFontSize"), Style::FIELD_TITLE),
      album(fieldRecord(model, "tableSubTextColor", "tableSmallFontSize"), Style::FIELD_NOTE),
      m_model(model)
{
}

// Defined here because destroying the covers needs the complete DynamicImage, which the header
// only forward-declares.
MusicItem::Looks::~Looks() = default;

const DynamicImage *MusicItem::Looks::cover(const QString &artworkURL)
{
    // Indexing adds an empty slot for a new URL, and the reference lets that slot be filled below.
    // The Looks owns the image, so the returned pointer is good only as long as the Looks lives.
    std::unique_ptr<DynamicImage> &cover = m_covers[artworkURL];
    if (!cover) {
        const qreal thumb = MusicPage::THUMB_SIZE();
        cover = std::make_unique<DynamicImage>(
            m_model, artworkURL,
            QVariantMap {{QStringLiteral("width"), thumb}, {QStringLiteral("height"), thumb}});
    }
    return cover.get();
}

// Takes the smaller of the two screen scalings: at twice the reference height but 1.5 times the
// reference width, the column starts at 123, not 164.
qreal MusicItem::titleX()
{
    return qMin(82 * ResizeUtil::getScreenHeight() / ResizeUtil::HEIGHT,
                82 * ResizeUtil::getScreenWidth() / ResizeUtil::WIDTH);
}

// Makes a Looks of its own, so its cover is not shared with other rows. doDraw() comes last
// because draw() reads both the entry and the Looks.
MusicItem::MusicItem(const TrackCatalog::Entry &entry, Model *model, Controller *controller,
                     View *parent)
    : BaseListItem(model, controller, false, parent),
      m_entry(std::make_shared<const TrackCatalog::Entry>(entry)),
      m_looks(std::make_shared<Looks>(model))
{
    hasDisclosureIcon = true;
    doDraw();
}

MusicItem::MusicItem(const TrackCatalog::Entry &entry, Model *model, Controller *controller,
                     std::shared_ptr<Looks> looks, View *parent)
    : MusicItem(std::make_shared<const TrackCatalog::Entry>(entry), model, controller,
                std::move(looks), parent)
{
}

MusicItem::MusicItem(std::shared_ptr<const TrackCatalog::Entry> entry, Model *model,
                     Controller *controller, std::shared_ptr<Looks> looks, View *parent)
    : BaseListItem(model, controller, Deferred(), parent),
      m_entry(std::move(entry)),
      m_looks(std::move(looks))
{
    // Must be set before deferDrawing(), which counts the arrow in the bounds only when this is
    // true.
    hasDisclosureIcon = true;
    const qreal thumb = MusicPage::THUMB_SIZE();
    const qreal marginY = MARGIN_Y();
    // Queued now, so that the store fetches a missing picture before it loads its content.
    if (!m_entry->artworkURL.isEmpty())
        static_cast<void>(m_looks->cover(m_entry->artworkURL));
    // What draw() makes: anchor, height holder, artwork within it, track and album names.
    QRectF content(0, 0, 1, qMax<qreal>(10, thumb + marginY));
    const QPointF trackAt(titleX(), marginY + 2);
    // The measured text height also decides where the album name goes, just as the real field's
    // height does in draw().
    const TextMeasure::Size track = m_looks->track.measure(m_entry->trackName);
    content |= track.bounds.translated(trackAt);
    content |= m_looks->album.measure(m_entry->albumName)
                   .bounds.translated(trackAt.x(), albumY(track.textHeight));
    deferDrawing(content, m_looks->arrow);
}

// Answers from the entry, so asking for the name does not force a deferred row to draw, as the
// base version would.
QString MusicItem::accessibleName() const
{
    if (m_entry->albumName.isEmpty())
        return m_entry->trackName;
    return m_entry->trackName + QStringLiteral(", ") + m_entry->albumName;
}

QVariantMap MusicItem::record() const
{
    return {{QStringLiteral("trackID"), m_entry->trackID},
            {QStringLiteral("trackName"), m_entry->trackName},
            {QStringLiteral("albumName"), m_entry->albumName}};
}

DynamicImage *MusicItem::albumCover() const
{
    return static_cast<const MusicItem *>(drawn())->m_albumCover;
}

TextField *MusicItem::trackField() const
{
    return static_cast<const MusicItem *>(drawn())->m_trackField;
}

TextField *MusicItem::albumField() const
{
    return static_cast<const MusicItem *>(drawn())->m_albumField;
}

// An empty track name takes no height. With a margin of 8 and a text height of 20 the album name
// sits at 32; with no track name it sits at 12.
qreal MusicItem::albumY(qreal trackTextHeight) const
{
    return MARGIN_Y() + 2 + (m_entry->trackName.isEmpty() ? 0 : trackTextHeight) + 2;
}

void MusicItem::draw()
{
    const qreal thumb = MusicPage::THUMB_SIZE();
    const qreal marginY = MARGIN_Y();

    // Without an artwork URL no image is made, and albumCover() returns null even after drawing.
    if (!m_entry->artworkURL.isEmpty()) {
        m_albumCover = new DynamicImage(m_looks->cover(m_entry->artworkURL));
        m_albumCover->setY(marginY);
        addChild(m_albumCover);
    }

    // Keeps the row its full height while the artwork loads, or when it never does.
    auto *holder = new Shape;
    holder->drawRect(QRectF(0, 0, 1, thumb + marginY), Shape::color(0x000000, 0));
    addChild(holder);

    m_trackField = m_looks->track.field(m_entry->trackName);
    m_trackField->setPos(titleX(), marginY + 2);
    addChild(m_trackField);

    m_albumField = m_looks->album.field(m_entry->albumName);
    m_albumField->setPos(titleX(), albumY(m_trackField->textHeight()));
    addChild(m_albumField);

    // Comes last: the base takes the row's height from the content added so far and fits the
    // highlight and separator to it.
    BaseListItem::draw();
}

void MusicItem::click()
{
    if (controller())
        controller()->gotoPage(PageTypes::SONG_DETAILS, 0, record());
}
