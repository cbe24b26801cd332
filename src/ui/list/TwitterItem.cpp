#include "ui/list/TwitterItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/twitter/Tweet.h"
#include "platform/TextField.h"
#include "ui/list/TweetThumbnail.h"
#include "utils/AlignUtil.h"

TwitterItem::TwitterItem(Tweet *tweet, Model *model, View *parent)
    : BaseListItem(model, false, parent), m_tweet(tweet)
{
    doDraw();
}

void TwitterItem::draw()
{
    const Style style(m_model);
    const QString titleColor = QStringLiteral("tableTitleTextColor");

    m_thumbnail = new TweetThumbnail(*m_tweet, m_model->pictureQueue());
    m_thumbnail->setX(MARGIN_X());
    addChild(m_thumbnail);

    m_column = new View;
    m_column->setPos(m_thumbnail->x() + m_thumbnail->width() + 2 * MARGIN_X(), MARGIN_Y());
    m_user = style.appSizedField(m_tweet->user(), Style::FIELD_TITLE, titleColor,
                                 QStringLiteral("tableLargeFontSize"));
    m_column->addChild(m_user);
    m_date = style.appSizedField(m_tweet->date(), Style::FIELD_NOTE,
                                 QStringLiteral("tableSubTextColor"),
                                 QStringLiteral("tableSmallFontSize"));
    m_date->setY(m_user->y() + m_user->textHeight() + 4);
    m_column->addChild(m_date);
    m_body = style.appSizedField(m_tweet->text(), Style::FIELD_BODY, titleColor,
                                 QStringLiteral("tableMediumFontSize"));
    m_body->setY(m_date->y() + m_date->textHeight() + 4);
    m_column->addChild(m_body);
    addChild(m_column);

    AlignUtil::alignY(m_thumbnail, this, 4);
    BaseListItem::draw();

    connect(m_thumbnail, &TweetThumbnail::resized, this, &TwitterItem::onThumbnailResized,
            Qt::SingleShotConnection);
}

void TwitterItem::onThumbnailResized(const QString &width)
{
    m_column->setX(m_thumbnail->x() + qFloor(width.toDouble()) + 2 * MARGIN_X());
}

void TwitterItem::click()
{
    if (m_tweet)
        m_model->controller()->link(m_tweet->statusUrl(m_model->settings().twitterWebHost));
}
