#include "ui/list/TwitterItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "model/twitter/Tweet.h"
#include "platform/TextField.h"
#include "utils/AlignUtil.h"

TwitterItem::TwitterItem(Tweet *tweet, Model *model, View *parent)
    : FeedItem(model, false, parent), m_tweet(tweet)
{
    doDraw();
}

void TwitterItem::draw()
{
    const Style style(m_model);
    const QString titleColor = QStringLiteral("tableTitleTextColor");
    m_user = style.appSizedField(m_tweet->user(), Style::FIELD_TITLE, titleColor,
                                 QStringLiteral("tableLargeFontSize"));
    m_date = style.appSizedField(m_tweet->date(TextTable(m_model->app())), Style::FIELD_NOTE,
                                 QStringLiteral("tableSubTextColor"),
                                 QStringLiteral("tableSmallFontSize"));
    m_body = style.appSizedField(m_tweet->text(), Style::FIELD_BODY, titleColor,
                                 QStringLiteral("tableMediumFontSize"));
    layOut(m_tweet->thumbnail(), QPointF(MARGIN_X(), 0), {m_user, m_date, m_body}, 4);

    AlignUtil::alignY(m_picture, this, 4);
    BaseListItem::draw();

    m_resizedConnection = connect(m_tweet, &Tweet::resized, this, &TwitterItem::onTweetResized);
}

void TwitterItem::onTweetResized(const QString &width)
{
    disconnect(m_resizedConnection);
    m_column->setX(m_picture->x() + qFloor(width.toDouble()) + 2 * MARGIN_X());
}

void TwitterItem::click()
{
    if (m_tweet)
        m_model->controller()->link(m_tweet->url());
}
