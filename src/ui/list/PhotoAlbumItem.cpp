/*
 * Draws an album row from top to bottom while it is being constructed. Each text field takes its y
 * from the text height of the one above, so the order in draw() matters, and the base frame is
 * added once the content is complete. A tap navigates by the album's index.
 */
#include "ui/list/PhotoAlbumItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/TextTable.h"
#include "model/photos/PhotoAlbum.h"
#include "platform/TextField.h"
#include "ui/photos/AlbumCover.h"
#include "ui/photos/PhotoThumb.h"
#include "utils/ColorUtils.h"
#include "utils/ResizeUtil.h"
#include "utils/TextUtils.h"

// The album must not be null, since doDraw() reads it at once, and it must outlive the row, since
// a tap reads it again. The app map is copied first because makeField() takes its colours and
// sizes from it.
PhotoAlbumItem::PhotoAlbumItem(Model *model, Controller *controller, PhotoAlbum *album,
                               View *parent)
    : BaseListItem(model, controller, false, parent),
      m_album(album),
      m_app(model ? model->app() : QVariantMap())
{
    hasDisclosureIcon = true;
    doDraw();
}

// Scales the font by screen height and the wrap width by screen width: on a 720 x 960 screen a
// module size of 14 becomes 28 and the width 420.
TextField *PhotoAlbumItem::makeField(const QString &text, const QVariantMap &style,
                                     const QString &colorKey, const QString &sizeKey,
                                     bool html) const
{
    const qreal w = ResizeUtil::getScreenWidth();
    const qreal h = ResizeUtil::getScreenHeight();
    QVariantMap options {
        {QStringLiteral("color"), ColorUtils::fromModuleColor(m_app.value(colorKey).toString())},
        {QStringLiteral("size"), m_app.value(sizeKey).toReal() * h / 480},
        {QStringLiteral("width"), 210 * w / 360},
        {QStringLiteral("html"), html},
    };
    return Style::field(text, style, &options);
}

void PhotoAlbumItem::draw()
{
    const qreal marginX = MARGIN_X();
    const qreal marginY = MARGIN_Y();
    // Texts start at the margin unless a thumbnail pushes them to the right of it.
    qreal textX = marginX;
    if (m_album->hasThumbnail()) {
        m_thumbnail
            = new AlbumCover(m_album, PhotoThumb::THUMB_SIZE(int(ResizeUtil::getScreenWidth())));
        m_thumbnail->setPos(marginX, marginY);
        addChild(m_thumbnail);
        textX = m_thumbnail->x() + m_thumbnail->width() + marginX;
    }

    m_title = makeField(m_album->title(), Style::FIELD_TITLE, QStringLiteral("tableTitleTextColor"),
                        QStringLiteral("tableLargeFontSize"), false);
    m_title->setPos(textX, marginY + 2);
    addChild(m_title);

    m_count = makeField(TextTable(m_app).text(QStringLiteral("(%1 photos)"), m_album->count()),
                        Style::FIELD_NOTE, QStringLiteral("tableSubTextColor"),
                        QStringLiteral("tableSmallFontSize"), false);
    m_count->setPos(textX, m_title->y() + m_title->textHeight());
    addChild(m_count);

    // The only field made with html on, so the text is shortened by the HTML helper rather than by
    // a plain cut.
    m_description = makeField(TextUtils::cutHtml(m_album->description(), DESCRIPTION_LENGTH),
                              Style::FIELD_BODY, QStringLiteral("tableTitleTextColor"),
                              QStringLiteral("tableMediumFontSize"), true);
    m_description->setPos(textX, m_count->y() + m_count->textHeight() + 4);
    addChild(m_description);

    BaseListItem::draw();
}

void PhotoAlbumItem::click()
{
    if (controller())
        controller()->gotoPage(PageTypes::PHOTO_ALBUM, m_album->index());
}
