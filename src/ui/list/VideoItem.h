#pragma once

#include "ui/list/FeedItem.h"

#include <memory>

class FancyThumbnail;
class TextField;
class YouTubeVideo;

// A video in a list: its framed thumbnail, title and upload date; a tap opens its details page.
class VideoItem : public FeedItem
{
    Q_OBJECT

public:
    VideoItem(std::shared_ptr<YouTubeVideo> video, Model *model, Controller *controller,
              View *parent = nullptr);

    [[nodiscard]] const std::shared_ptr<YouTubeVideo> &video() const { return m_video; }
    [[nodiscard]] FancyThumbnail *thumbnail() const { return m_thumbnail; }
    [[nodiscard]] TextField *titleField() const { return m_title; }
    [[nodiscard]] TextField *dateField() const { return m_date; }

protected:
    void draw() override;
    void click() override;

private:
    std::shared_ptr<YouTubeVideo> m_video;
    FancyThumbnail *m_thumbnail = nullptr;
    TextField *m_title = nullptr;
    TextField *m_date = nullptr;
};
