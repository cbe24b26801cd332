#include "model/twitter/Tweet.h"

#include "model/twitter/TwitterUtils.h"
#include "platform/LoaderQueue.h"
#include "utils/LibBitmap.h"
#include "utils/RemoteImage.h"
#include "utils/ResizeUtil.h"

namespace {
// Whole numbers stay exact: the readers give them as 64-bit integers.
QString idText(const QVariant &id)
{
    switch (id.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        return id.toString();
    case QMetaType::Double:
        return QString::number(id.toDouble(), 'f', 0);
    default:
        return {};
    }
}
} // namespace

Tweet::Tweet(const QVariantMap &result, LoaderQueue *pictures, QObject *parent)
    : QObject(parent),
      m_text(result.value(QStringLiteral("text")).toString()),
      m_id(idText(result.value(QStringLiteral("id")))),
      m_user(result.value(QStringLiteral("from_user")).toString()),
      m_createdAt(result.value(QStringLiteral("created_at")).toString()),
      m_profileImageUrl(result.value(QStringLiteral("profile_image_url")).toString()),
      m_pictures(pictures)
{
}

QString Tweet::date(const TextTable &texts, const QDateTime &now) const
{
    return TwitterUtils::relativeTime(m_createdAt, now, texts);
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
    auto *picture = new RemoteImage(m_pictures, QUrl(m_profileImageUrl));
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
