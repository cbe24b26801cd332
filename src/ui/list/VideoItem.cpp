/*
 * Lays out a video's thumbnail with its title and date, and on a tap sends the controller to the
 * details page with the video's id. The constructor triggers the drawing. The row shares ownership
 * of the video, so the id can still be read at a tap.
 */
#include "ui/list/VideoItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/TextTable.h"
#include "model/youtube/YouTubeVideo.h"
#include "platform/TextField.h"
#include "ui/FancyThumbnail.h"
#include "ui/VideoPicture.h"
#include "utils/RemoteImage.h"
#include "utils/ResizeUtil.h"

VideoItem::VideoItem(std::shared_ptr<YouTubeVideo> video, Model *model, Controller *controller,
                     View *parent)
    : FeedItem(model, controller, false, parent), m_video(std::move(video))
{
    // draw() dereferences m_video unchecked, so the video passed in must not be null.
    doDraw();
}

void VideoItem::draw()
{
    const Style style(m_model);
    // Handed to both text fields, so that title and date share one width.
    const qreal width = ResizeUtil::getResizedWidthDimension(180);

    m_thumbnail = new FancyThumbnail(new VideoPicture(*m_video, m_model->pictureQueue()));
    m_title = style.appSizedField(m_video->title(), Style::FIELD_TITLE,
                                  QStringLiteral("tableTitleTextColor"),
                                  QStringLiteral("tableLargeFontSize"), width);
    m_date = style.appSizedField(m_video->date(TextTable(m_model->app())), Style::FIELD_NOTE,
                                 QStringLiteral("tableSubTextColor"),
                                 QStringLiteral("tableSmallFontSize"), width);
    layOut(m_thumbnail, QPointF(2, MARGIN_Y()), {m_title, m_date},
           ResizeUtil::getResizedHeightDimension(4));

    BaseListItem::draw();
}

void VideoItem::click()
{
    m_controller->gotoPage(PageTypes::VIDEO_DETAILS, 0, m_video->id());
}
