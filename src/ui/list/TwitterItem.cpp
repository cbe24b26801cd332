#include "ui/list/TwitterItem.h"

#include "app/Settings.h"
#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/twitter/Tweet.h"
#include "platform/TextField.h"
#include "utils/AlignUtil.h"
#include "utils/ResizeUtil.h"

#include <QUrl>

TwitterItem::TwitterItem(Tweet *tweet, Model *model, View *parent)
    : BaseListItem(model, false, parent), m_tweet(tweet)
{
    doDraw();
}

QString TwitterItem::statusUrl(const QString &webHost, const Tweet &tweet)
{
    return Settings::serviceBaseUrl(webHost) + u'/'
        + QString::fromUtf8(QUrl::toPercentEncoding(tweet.user())) + QStringLiteral("/status/")
        + tweet.id();
}

void TwitterItem::draw()
{
    const QVariantMap app = m_model->app();
    const Style style(m_model);
    const auto field = [&](const QString &text, const QVariantMap &base, const QString &color,
                           const char *size) {
        return style.appField(
            text, base, color,
            ResizeUtil::getResizedFontSize(app.value(QLatin1String(size)).toReal()));
    };

    m_thumbnail = m_tweet->thumbnail();
    m_thumbnail->setX(MARGIN_X());
    addChild(m_thumbnail);

    m_column = new View;
    m_column->setPos(m_thumbnail->x() + m_thumbnail->width() + 2 * MARGIN_X(), MARGIN_Y());
    m_user = field(m_tweet->user(), Style::FIELD_TITLE, QStringLiteral("tableTitleTextColor"),
                   "tableLargeFontSize");
    m_column->addChild(m_user);
    m_date = field(m_tweet->date(), Style::FIELD_NOTE, QStringLiteral("tableSubTextColor"),
                   "tableSmallFontSize");
    m_date->setY(m_user->y() + m_user->textHeight() + 4);
    m_column->addChild(m_date);
    m_body = field(m_tweet->text(), Style::FIELD_BODY, QStringLiteral("tableTitleTextColor"),
                   "tableMediumFontSize");
    m_body->setY(m_date->y() + m_date->textHeight() + 4);
    m_column->addChild(m_body);
    addChild(m_column);

    AlignUtil::alignY(m_thumbnail, this, 4);
    BaseListItem::draw();

    m_resizedConnection = connect(m_tweet, &Tweet::resized, this, &TwitterItem::onTweetResized);
}

void TwitterItem::onTweetResized(const QString &width)
{
    disconnect(m_resizedConnection);
    m_column->setX(m_thumbnail->x() + qFloor(width.toDouble()) + 2 * MARGIN_X());
}

void TwitterItem::click()
{
    if (m_tweet)
        m_model->controller()->link(statusUrl(m_model->settings().twitterWebHost, *m_tweet));
}
