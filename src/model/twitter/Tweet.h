#pragma once

#include "model/TextTable.h"
#include "model/services/PostRecord.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class LoaderQueue;
class View;

// One post of a timeline, and its sender's picture.
class Tweet : public QObject
{
    Q_OBJECT

public:
    static inline const QString TWEET_RESIZED = QStringLiteral("TWEET_RESIZED");

    // pictures: the queue that loads profile pictures.
    Tweet(PostRecord post, LoaderQueue *pictures, QObject *parent = nullptr);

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
    // A new view on every call: the default picture, and above it the profile picture, which
    // is stretched to the profile size once it has arrived; then resized() goes out.
    [[nodiscard]] View *thumbnail();
    // Side of the profile picture once it has arrived.
    [[nodiscard]] static qreal profileSize();

Q_SIGNALS:
    // TWEET_RESIZED: the profile picture's width in pixels, as decimal text.
    void resized(const QString &width);

private:
    PostRecord m_post;
    QPointer<LoaderQueue> m_pictures;
};
