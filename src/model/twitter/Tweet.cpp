#include "model/twitter/Tweet.h"

#include "model/twitter/TwitterUtils.h"
#include "platform/LoaderQueue.h"
#include "utils/LibBitmap.h"
#include "utils/RemoteImage.h"
#include "utils/ResizeUtil.h"

Tweet::Tweet(PostRecord post, LoaderQueue *pictures, QObject *parent)
    : QObject(parent), m_post(std::move(post)), m_pictures(pictures)
{
}

QString Tweet::date(const TextTable &texts, const QDateTime &now) const
{
    return TwitterUtils::relativeTime(m_post.createdAt, now, texts);
}

qreal Tweet::profileSize()
{
    return ResizeUtil::getResizedMinDimension(50);
}

View *Tweet::thumbnail()
{
    auto *holder = new View;
    auto *fallback = new LibBitmap(QStringLiteral("QXTwitterDefaultThumbnail.png"));
    holder->addChild(fallback);
    auto *picture = new RemoteImage(m_pictures, QUrl(m_post.avatarUrl));
    holder->addChild(picture);
    connect(picture, &RemoteImage::complete, this, [this, picture, fallback] {
        const qreal s = profileSize();
        picture->setBox(QSizeF(s, s));
        // On screens where the profile size is below the default picture's, its edges would
        // show around the profile picture.
        fallback->setVisible(false);
        Q_EMIT resized(QString::number(s));
    });
    return holder;
}
