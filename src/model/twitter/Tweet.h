#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One result of a search answer.
class Tweet : public QObject
{
    Q_OBJECT

public:
    explicit Tweet(const QVariantMap &result, QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    // The id as the answer wrote it, all digits kept.
    [[nodiscard]] QString id() const { return m_id; }
    [[nodiscard]] QString user() const { return m_user; }
    [[nodiscard]] QString createdAt() const { return m_createdAt; }
    [[nodiscard]] QString profileImageUrl() const { return m_profileImageUrl; }
    // The tweet's page: "http://" + web host + "/" + user + "/status/" + id.
    [[nodiscard]] QString statusUrl(const QString &webHost) const;

    // The age of the tweet in words, as of now.
    [[nodiscard]] QString date(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;

private:
    QString m_text;
    QString m_id;
    QString m_user;
    QString m_createdAt;
    QString m_profileImageUrl;
};
