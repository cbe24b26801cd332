#pragma once

#include "model/TextTable.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class LoaderQueue;
class View;

// One result of a search answer.
class Tweet : public QObject
{
    Q_OBJECT

public:
    static inline const QString TWEET_RESIZED = QStringLiteral("TWEET_RESIZED");

    // pictures: the queue that loads profile pictures.
    Tweet(const QVariantMap &result, LoaderQueue *pictures, QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    // The id as the answer wrote it, all digits kept.
    [[nodiscard]] QString id() const { return m_id; }
    [[nodiscard]] QString user() const { return m_user; }
    [[nodiscard]] QString createdAt() const { return m_createdAt; }
    [[nodiscard]] QString profileImageUrl() const { return m_profileImageUrl; }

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
    QString m_text;
    QString m_id;
    QString m_user;
    QString m_createdAt;
    QString m_profileImageUrl;
    QPointer<LoaderQueue> m_pictures;
};
