/*
 * Builds a post's row from its tweet and turns a tap into an address for the controller. The
 * constructor draws the row; when the thumbnail reports its width, the text column moves to suit.
 * On a tap, upHandler() notes where the finger left and click() asks linkAt() for a link there.
 */
#include "ui/list/TwitterItem.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "model/Model.h"
#include "model/TextTable.h"
#include "model/twitter/Tweet.h"
#include "platform/TextField.h"
#include "ui/list/TweetThumbnail.h"
#include "utils/AlignUtil.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

TwitterItem::TwitterItem(Tweet *tweet, Model *model, Controller *controller, View *parent)
    : FeedItem(model, controller, false, parent), m_tweet(tweet)
{
    // Runs after m_tweet is set, because draw() reads the tweet without checking it.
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
    m_thumbnail = new TweetThumbnail(*m_tweet, m_model->pictureQueue());
    layOut(m_thumbnail, QPointF(MARGIN_X(), 0), {m_user, m_date, m_body}, 4);

    AlignUtil::alignY(m_picture, this, 4);
    BaseListItem::draw();

    connect(m_thumbnail, &TweetThumbnail::resized, this, &TwitterItem::onThumbnailResized,
            Qt::SingleShotConnection);
}

void TwitterItem::onThumbnailResized(const QString &width)
{
    // The width is cut to whole pixels: "62.5" puts the column 62 pixels plus two margins from the
    // picture's left edge.
    m_column->setX(m_picture->x() + qFloor(width.toDouble()) + 2 * MARGIN_X());
}

void TwitterItem::upHandler(QPointF stagePos)
{
    // Stored before the base handler runs, since click() is given no position and reads it here.
    m_lift = stagePos;
    FeedItem::upHandler(stagePos);
}

QString TwitterItem::linkAt(QPointF stagePos) const
{
    if (!m_tweet || m_tweet->links().isEmpty() || !m_body)
        return {};
    // The text document starts one gutter inside the field on both axes.
    const QPointF local
        = m_body->mapFromScene(stagePos) - QPointF(TextField::GUTTER, TextField::GUTTER);
    // Off the text this gives -1, which no link starting at 0 or later contains.
    const int at = m_body->document()->documentLayout()->hitTest(local, Qt::ExactHit);
    for (const PostLink &link : m_tweet->links()) {
        if (at >= link.start && at < link.start + link.length)
            return link.url;
    }
    return {};
}

// A tap on a link of the text opens it; anywhere else the post's own page opens.
void TwitterItem::click()
{
    if (!m_tweet)
        return;
    const QString link = m_lift ? linkAt(*m_lift) : QString();
    m_controller->link(link.isEmpty() ? m_tweet->url() : link);
}
