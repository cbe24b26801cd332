#pragma once

#include "model/twitter/Tweet.h"
#include "ui/list/FeedItem.h"

#include <QPointer>

class Model;
class TextField;
class TweetThumbnail;

// A post in a list: the sender's picture, then name, age and text; a tap opens the post's page
// in the browser.
class TwitterItem : public FeedItem
{
    Q_OBJECT

public:
    TwitterItem(Tweet *tweet, Model *model, Controller *controller, View *parent = nullptr);

    [[nodiscard]] Tweet *tweet() const { return m_tweet; }
    [[nodiscard]] TweetThumbnail *thumbnail() const { return m_thumbnail; }
    [[nodiscard]] TextField *userField() const { return m_user; }
    [[nodiscard]] TextField *dateField() const { return m_date; }
    [[nodiscard]] TextField *bodyField() const { return m_body; }
    // The target of the link in the post's text at this stage position; empty off the links.
    [[nodiscard]] QString linkAt(QPointF stagePos) const;

protected:
    void draw() override;
    void click() override;
    void upHandler(QPointF stagePos) override;

private:
    void onThumbnailResized(const QString &width);

    QPointer<Tweet> m_tweet;
    TweetThumbnail *m_thumbnail = nullptr;
    TextField *m_user = nullptr;
    TextField *m_date = nullptr;
    TextField *m_body = nullptr;
    std::optional<QPointF> m_lift; // where the finger left the row
};
