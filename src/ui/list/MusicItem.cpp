#include "ui/list/MusicItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "pages/MusicPage.h"
#include "pages/abstract/PageTypes.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "utils/ColorUtils.h"
#include "utils/DynamicImage.h"
#include "utils/ResizeUtil.h"

qreal MusicItem::titleX()
{
    return qMin(82 * ResizeUtil::getScreenHeight() / ResizeUtil::HEIGHT,
                82 * ResizeUtil::getScreenWidth() / ResizeUtil::WIDTH);
}

MusicItem::MusicItem(const TrackCatalog::Entry &entry, Model *model, View *parent)
    : BaseListItem(model, false, parent), m_entry(entry)
{
    hasDisclosureIcon = true;
    doDraw();
}

QVariantMap MusicItem::record() const
{
    return {{QStringLiteral("trackID"), m_entry.trackID},
            {QStringLiteral("trackName"), m_entry.trackName},
            {QStringLiteral("albumName"), m_entry.albumName}};
}

void MusicItem::draw()
{
    const qreal thumb = MusicPage::THUMB_SIZE();
    const qreal marginY = MARGIN_Y();

    if (!m_entry.artworkURL.isEmpty()) {
        m_albumCover = new DynamicImage(
            model(), m_entry.artworkURL,
            {{QStringLiteral("width"), thumb}, {QStringLiteral("height"), thumb}});
        m_albumCover->setY(marginY);
        addChild(m_albumCover);
    }

    // Keeps the row its full height while the artwork loads, or when it never does.
    auto *holder = new Shape;
    holder->drawRect(QRectF(0, 0, 1, thumb + marginY), Shape::color(0x000000, 0));
    addChild(holder);

    const QVariantMap app = model() ? model()->app() : QVariantMap();
    const Style style(model());
    const qreal width = ResizeUtil::getResizedWidthDimension(200);
    QVariantMap titleOptions {
        {QStringLiteral("color"),
         ColorUtils::fromIPhoneRGBA(app.value(QStringLiteral("tableTitleTextColor")).toString())},
        {QStringLiteral("size"),
         ResizeUtil::getResizedHeightDimension(
             app.value(QStringLiteral("tableLargeFontSize")).toReal())},
        {QStringLiteral("width"), width}};
    m_trackField = style.field(m_entry.trackName, Style::FIELD_TITLE, &titleOptions);
    m_trackField->setPos(titleX(), marginY + 2);
    addChild(m_trackField);

    QVariantMap noteOptions {
        {QStringLiteral("color"),
         ColorUtils::fromIPhoneRGBA(app.value(QStringLiteral("tableSubTextColor")).toString())},
        {QStringLiteral("size"),
         ResizeUtil::getResizedHeightDimension(
             app.value(QStringLiteral("tableSmallFontSize")).toReal())},
        {QStringLiteral("width"), width}};
    m_albumField = style.field(m_entry.albumName, Style::FIELD_NOTE, &noteOptions);
    m_albumField->setPos(titleX(),
                         m_trackField->y()
                             + (m_entry.trackName.isEmpty() ? 0 : m_trackField->textHeight()) + 2);
    addChild(m_albumField);

    BaseListItem::draw();
}

void MusicItem::click()
{
    if (model() && model()->controller())
        model()->controller()->gotoPage(PageTypes::SONG_DETAILS, 0, record());
}
