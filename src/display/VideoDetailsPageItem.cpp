/*
 * Builds the item once, in the constructor, from top to bottom: the picture in its button, the
 * title, then the body text. The reflection comes later, when the picture signals that it is
 * complete. A tap on the button leads to play(), which hands the video to the controller's
 * listeners; the shared pointer held here keeps the video alive for that.
 */
#include "display/VideoDetailsPageItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "events/VideoWindowEvent.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "model/youtube/YouTubeVideo.h"
#include "pages/abstract/BasePage.h"
#include "platform/TextField.h"
#include "ui/FancyThumbnail.h"
#include "ui/GenericButton.h"
#include "ui/VideoPicture.h"
#include "utils/Reflection.h"
#include "utils/RemoteImage.h"
#include "utils/ResizeUtil.h"

namespace {
// Fifteen digits keep a large count readable: 1234567 stays "1234567", where the default six would
// give "1.23457e+06". A value that is not given prints as 0.
QString plain(std::optional<double> value)
{
    return QString::number(value.value_or(0), 'g', 15);
}
} // namespace

VideoDetailsPageItem::VideoDetailsPageItem(std::shared_ptr<YouTubeVideo> video, Model *model,
                                           Controller *controller, View *parent)
    : View(parent), m_video(std::move(video)), m_model(model), m_controller(controller)
{
    const Style style(m_model);
    const qreal pageWidth = BasePage::currentWidth();

    auto *picture = new VideoPicture(*m_video, m_model->pictureQueue());
    m_thumbnail = new FancyThumbnail(picture, true);
    m_button = new GenericButton;
    m_button->addChild(m_thumbnail);
    // Centred on a page whose places scale with the screen: the thumbnail follows the width, as
    // far as the title below it, placed by the height, leaves room.
    const qreal scale = ResizeUtil::getResizedMinDimension(1);
    m_button->setScaleX(scale);
    m_button->setScaleY(scale);
    m_button->setPos((pageWidth - m_button->width()) / 2, ResizeUtil::getResizedHeightDimension(8));
    addChild(m_button);
    connect(m_button, &View::tap, this, &VideoDetailsPageItem::play);
    m_button->setAccessibleName(TextTable(m_model->app()).text(QStringLiteral("Play video")));
    connect(picture, &RemoteImage::complete, this, &VideoDetailsPageItem::addReflection);

    // One size smaller than the module's, across the page.
    m_title = style.appSizedField(m_video->title(), Style::FIELD_TITLE,
                                  QStringLiteral("tableTitleTextColor"),
                                  QStringLiteral("largeFontSize"), pageWidth - 4, -1);
    m_title->setPos(2, ResizeUtil::getResizedHeightDimension(180));
    addChild(m_title);
    m_body = style.appSizedField(bodyText(*m_video, TextTable(m_model->app())), Style::FIELD_BODY,
                                 QStringLiteral("tableSubTextColor"),
                                 QStringLiteral("mediumFontSize"), pageWidth - 4, -1);
    // Starts from the title's measured text height, so a title that takes more room pushes the
    // body down; the title must be filled and placed first.
    m_body->setPos(2,
                   m_title->y() + m_title->textHeight() + ResizeUtil::getResizedHeightDimension(4));
    addChild(m_body);
}

QString VideoDetailsPageItem::bodyText(const YouTubeVideo &video, const TextTable &texts)
{
    QStringList lines {video.date(texts)};
    if (video.views())
        lines << texts.text(QStringLiteral("%1 views"), plain(video.views()));
    lines << video.user();
    // Either value is enough for the line, and the other then counts as 0: a rating of 4.5 without
    // a count passes "4.5" and "0" to the texts.
    if (video.rating() || video.ratingCount())
        lines << texts.text(QStringLiteral("%1 stars"), plain(video.rating())) + u' '
                + texts.text(QStringLiteral("%1 ratings"), plain(video.ratingCount()));
    return lines.join(u'\n');
}

// Runs on the picture's complete signal, since the button has no finished picture to mirror before
// that.
void VideoDetailsPageItem::addReflection()
{
    m_reflection = new Reflection(m_button, 200, 0.8, 0);
    m_reflection->setPos(m_button->x(), m_button->y() + m_button->height());
    m_reflection->setWidth(m_button->width());
    addChild(m_reflection);
}

void VideoDetailsPageItem::play()
{
    // The event can live on the stack because dispatch is synchronous: the listeners have returned
    // before the music is paused.
    VideoWindowEvent event(m_video);
    m_controller->dispatchEvent(event);
    m_controller->pauseMusic();
}
