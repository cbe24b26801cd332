#pragma once

#include "model/TextTable.h"
#include "model/services/PostRecord.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// One post of a timeline.
class Tweet : public QObject
{
    Q_OBJECT

public:
    explicit Tweet(PostRecord post, QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return m_post.text; }
    [[nodiscard]] const QList<PostLink> &links() const { return m_post.links; }
    // The id as the answer wrote it, all digits kept.
    [[nodiscard]] QString id() const { return m_post.id; }
    [[nodiscard]] QString user() const { return m_post.author; }
    [[nodiscard]] QString createdAt() const { return m_post.createdAt; }
    [[nodiscard]] QString profileImageUrl() const { return m_post.avatarUrl; }
    // The post's own page.
    [[nodiscard]] QString url() const { return m_post.url; }

    // The age of the tweet in words, as of now.
    [[nodiscard]] QString date(const TextTable &texts = {},
                               const QDateTime &now = QDateTime::currentDateTimeUtc()) const;

private:
    PostRecord m_post;
};
