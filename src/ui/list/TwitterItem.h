#pragma once

#include "ui/list/BaseListItem.h"

#include <QPointer>

class Model;
class TextField;
class Tweet;

// A tweet in a list: the sender's picture, then name, age and text; a tap opens the tweet's
// page in the browser.
class TwitterItem : public BaseListItem
{
    Q_OBJECT

public:
    TwitterItem(Tweet *tweet, Model *model, View *parent = nullptr);

    [[nodiscard]] Tweet *tweet() const { return m_tweet; }
    [[nodiscard]] View *thumbnail() const { return m_thumbnail; }
    [[nodiscard]] View *textColumn() const { return m_column; }
    [[nodiscard]] TextField *userField() const { return m_user; }
    [[nodiscard]] TextField *dateField() const { return m_date; }
    [[nodiscard]] TextField *bodyField() const { return m_body; }

    // "http://" + web host + "/" + user + "/status/" + id.
    [[nodiscard]] static QString statusUrl(const QString &webHost, const Tweet &tweet);

protected:
    void draw() override;
    void click() override;

private:
    void onTweetResized(const QString &width);

    QPointer<Tweet> m_tweet;
    View *m_thumbnail = nullptr;
    View *m_column = nullptr;
    TextField *m_user = nullptr;
    TextField *m_date = nullptr;
    TextField *m_body = nullptr;
    QMetaObject::Connection m_resizedConnection;
};
