#include "model/twitter/Tweet.h"

#include "model/Settings.h"
#include "model/twitter/TwitterUtils.h"

#include <QUrl>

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

Tweet::Tweet(const QVariantMap &result, QObject *parent)
    : QObject(parent),
      m_text(result.value(QStringLiteral("text")).toString()),
      m_id(idText(result.value(QStringLiteral("id")))),
      m_user(result.value(QStringLiteral("from_user")).toString()),
      m_createdAt(result.value(QStringLiteral("created_at")).toString()),
      m_profileImageUrl(result.value(QStringLiteral("profile_image_url")).toString())
{
}

QString Tweet::date(const QDateTime &now) const
{
    return TwitterUtils::relativeTime(m_createdAt, now);
}

QString Tweet::statusUrl(const QString &webHost) const
{
    return Settings::serviceBaseUrl(webHost) + u'/'
        + QString::fromUtf8(QUrl::toPercentEncoding(m_user)) + QStringLiteral("/status/") + m_id;
}
