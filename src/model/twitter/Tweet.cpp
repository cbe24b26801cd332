/*
 * Holds one post's record and works out its age in words on each request.
 */
#include "model/twitter/Tweet.h"

#include "model/twitter/TwitterUtils.h"

Tweet::Tweet(PostRecord post, QObject *parent) : QObject(parent), m_post(std::move(post)) { }

QString Tweet::date(const TextTable &texts, const QDateTime &now) const
{
    return TwitterUtils::relativeTime(m_post.createdAt, now, texts);
}
