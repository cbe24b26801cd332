#pragma once

#include "platform/View.h"

class LibBitmap;
class LoaderQueue;
class RemoteImage;
class Tweet;

// The sender's picture of a tweet: the default picture, and above it the profile picture, which
// is stretched to the profile size once it has arrived; then resized() goes out.
class TweetThumbnail : public View
{
    Q_OBJECT

public:
    // pictures: the queue that loads profile pictures.
    TweetThumbnail(const Tweet &tweet, LoaderQueue *pictures, View *parent = nullptr);

    // Side of the profile picture once it has arrived.
    [[nodiscard]] static qreal profileSize();

Q_SIGNALS:
    // The profile picture's width in pixels, as decimal text.
    void resized(const QString &width);

private:
    void onPictureArrived();

    LibBitmap *m_fallback = nullptr;
    RemoteImage *m_picture = nullptr;
};
