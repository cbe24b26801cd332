#pragma once

#include "model/TextTable.h"
#include "platform/View.h"

#include <memory>

class FancyThumbnail;
class Controller;
class GenericButton;
class Model;
class Reflection;
class TextField;
class YouTubeVideo;

// One video's details: the framed picture with the play mark and its reflection, the title,
// and date, views, uploader and rating. A tap on the picture plays the video outside the app
// and pauses the music.
class VideoDetailsPageItem : public View
{
    Q_OBJECT

public:
    VideoDetailsPageItem(std::shared_ptr<YouTubeVideo> video, Model *model, Controller *controller,
                         View *parent = nullptr);

    [[nodiscard]] const std::shared_ptr<YouTubeVideo> &video() const { return m_video; }
    [[nodiscard]] GenericButton *button() const { return m_button; }
    [[nodiscard]] FancyThumbnail *thumbnail() const { return m_thumbnail; }
    // Null until the picture has arrived, and for good when it fails.
    [[nodiscard]] Reflection *reflection() const { return m_reflection; }
    [[nodiscard]] TextField *titleField() const { return m_title; }
    [[nodiscard]] TextField *bodyField() const { return m_body; }

    // Date, views, uploader and rating, one a line; views and rating only where the service
    // gives them.
    [[nodiscard]] static QString bodyText(const YouTubeVideo &video, const TextTable &texts = {});

private:
    void addReflection();
    void play();

    std::shared_ptr<YouTubeVideo> m_video;
    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    GenericButton *m_button = nullptr;
    FancyThumbnail *m_thumbnail = nullptr;
    Reflection *m_reflection = nullptr;
    TextField *m_title = nullptr;
    TextField *m_body = nullptr;
};
