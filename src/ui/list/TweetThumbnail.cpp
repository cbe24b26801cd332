#include "ui/list/TweetThumbnail.h"

#include "model/twitter/Tweet.h"
#include "utils/LibBitmap.h"
#include "utils/RemoteImage.h"
#include "utils/ResizeUtil.h"

#include <QUrl>

TweetThumbnail::TweetThumbnail(const Tweet &tweet, LoaderQueue *pictures, View *parent)
    : View(parent),
      m_fallback(new LibBitmap(QStringLiteral("QXTwitterDefaultThumbnail.png"))),
      m_picture(new RemoteImage(pictures, QUrl(tweet.profileImageUrl())))
{
    m_picture->setDecodeBox(QSizeF(profileSize(), profileSize()));
    addChild(m_fallback);
    addChild(m_picture);
    connect(m_picture, &RemoteImage::complete, this, &TweetThumbnail::onPictureArrived);
}

qreal TweetThumbnail::profileSize()
{
    return ResizeUtil::getResizedMinDimension(50);
}

void TweetThumbnail::onPictureArrived()
{
    const qreal s = profileSize();
    m_picture->setBox(QSizeF(s, s));
    // On screens where the profile size is below the default picture's, its edges would show
    // around the profile picture.
    m_fallback->setVisible(false);
    Q_EMIT resized(QString::number(s));
}
